#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// Where a task came from when it did not start in the application: the outside app or
// service, an optional link back to the item there, and whether the user accepted it.
// Tasks with a source that is not accepted are proposals.
class TaskSource
{
public:
    explicit TaskSource(QString app, std::optional<QString> url = std::nullopt,
                        std::optional<bool> accepted = std::nullopt)
        : m_app(std::move(app)), m_url(std::move(url)), m_accepted(accepted)
    {
    }

    QString app() const { return m_app; }
    std::optional<QString> url() const { return m_url; }
    void setUrl(std::optional<QString> url) { m_url = std::move(url); }
    // Absent, false and true are three different values; only true means accepted.
    std::optional<bool> accepted() const { return m_accepted; }
    void setAccepted(std::optional<bool> accepted) { m_accepted = accepted; }
    bool isAccepted() const { return m_accepted.value_or(false); }

    // The tag label, "From " and the app with its first letter in upper case.
    QString label() const;
    // The logo's image name: the capitalised app without spaces, then "Logo".
    QString logoName() const;

    // {"app": text, "url"?: text, "accepted"?: bool}; "app" is required.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<TaskSource, Platform::JsonError>
    fromJson(const QJsonValue &value, const Platform::JsonCoder &coder = {});

    bool operator==(const TaskSource &) const = default;

private:
    QString m_app;
    std::optional<QString> m_url;
    std::optional<bool> m_accepted;
};

size_t qHash(const TaskSource &source, size_t seed = 0) noexcept;

} // namespace Vostrel
