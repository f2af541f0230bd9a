#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <expected>
#include <optional>

namespace Vostrel {

// A file attached to a task, a comment, an agent message or a prompt.
class Attachment
{
public:
    // A fresh random id.
    Attachment(QString name, QUrl url, std::optional<QString> transcript = std::nullopt);
    Attachment(QUuid id, QString name, QUrl url, std::optional<QString> transcript = std::nullopt);

    QUuid id() const { return m_id; }
    void setId(QUuid id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    std::optional<QString> transcript() const { return m_transcript; }
    void setTranscript(const std::optional<QString> &transcript) { m_transcript = transcript; }

    bool operator==(const Attachment &other) const;

    // {"id": UUID text, "name", "url", "transcript" (left out when absent)}.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<Attachment, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                   const Platform::JsonCoder &coder);

private:
    QUuid m_id;
    QString m_name;
    QUrl m_url;
    std::optional<QString> m_transcript;
};

} // namespace Vostrel
