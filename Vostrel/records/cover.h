#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// Where a cover picture comes from: a built-in wallpaper by image name, or a picture by
// address (an image-search photo or the stored-file reference of an upload).
class CoverSource
{
public:
    enum class Kind { resourceName, urlString };

    static CoverSource resourceName(QString name) { return CoverSource(Kind::resourceName, std::move(name)); }
    static CoverSource urlString(QString address) { return CoverSource(Kind::urlString, std::move(address)); }

    Kind kind() const { return m_kind; }
    // The payload: the wallpaper's image name or the picture's address.
    const QString &text() const { return m_text; }

    bool operator==(const CoverSource &) const = default;

    // {"resourceName": {"_0": name}} or {"urlString": {"_0": address}}.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<CoverSource, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &coder);

private:
    CoverSource(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind = Kind::resourceName;
    QString m_text;
};

// The picture across the top of a list's page, with the photographer's credit when it
// comes from the image search.
struct Cover
{
    std::optional<QString> authorName;
    std::optional<QString> authorURL;
    CoverSource source = CoverSource::resourceName(QString());

    bool operator==(const Cover &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<Cover, Platform::JsonError> fromJson(const QJsonValue &value,
                                                              const Platform::JsonCoder &coder);
};

} // namespace Vostrel
