#include "Vostrel/records/cover.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

Platform::JsonError keyError(const QString &key)
{
    return {QStringLiteral("No value associated with key \"%1\".").arg(key)};
}

std::expected<std::optional<QString>, Platform::JsonError> optionalString(const QJsonObject &object,
                                                                          const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>{};
    if (!value.isString())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected a string for \"%1\".").arg(key)});
    return std::optional<QString>(value.toString());
}

} // namespace

QJsonValue CoverSource::toJson(const Platform::JsonCoder &) const
{
    const QString caseName = m_kind == Kind::resourceName ? QStringLiteral("resourceName")
                                                          : QStringLiteral("urlString");
    return QJsonObject{{caseName, QJsonObject{{QStringLiteral("_0"), m_text}}}};
}

std::expected<CoverSource, Platform::JsonError> CoverSource::fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected an object for a cover source.")});
    const QJsonObject object = value.toObject();
    const bool hasResource = object.contains(QStringLiteral("resourceName"));
    const bool hasUrl = object.contains(QStringLiteral("urlString"));
    if (hasResource == hasUrl)
        return std::unexpected(Platform::JsonError{QStringLiteral("Invalid number of keys found, expected one.")});
    const Kind kind = hasResource ? Kind::resourceName : Kind::urlString;
    const QJsonValue inner = object.value(hasResource ? QStringLiteral("resourceName") : QStringLiteral("urlString"));
    if (!inner.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected an object for a cover source case.")});
    const QJsonValue payload = inner.toObject().value(QStringLiteral("_0"));
    if (payload.isUndefined() || payload.isNull())
        return std::unexpected(keyError(QStringLiteral("_0")));
    if (!payload.isString())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected a string for \"_0\".")});
    return CoverSource(kind, payload.toString());
}

QJsonValue Cover::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object{{QStringLiteral("source"), source.toJson(coder)}};
    if (authorName)
        object.insert(QStringLiteral("authorName"), *authorName);
    if (authorURL)
        object.insert(QStringLiteral("authorURL"), *authorURL);
    return object;
}

std::expected<Cover, Platform::JsonError> Cover::fromJson(const QJsonValue &value, const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected an object for a cover.")});
    const QJsonObject object = value.toObject();
    if (!object.contains(QStringLiteral("source")))
        return std::unexpected(keyError(QStringLiteral("source")));
    Cover cover;
    auto source = CoverSource::fromJson(object.value(QStringLiteral("source")), coder);
    if (!source)
        return std::unexpected(source.error());
    cover.source = std::move(*source);
    auto name = optionalString(object, QStringLiteral("authorName"));
    if (!name)
        return std::unexpected(name.error());
    cover.authorName = std::move(*name);
    auto url = optionalString(object, QStringLiteral("authorURL"));
    if (!url)
        return std::unexpected(url.error());
    cover.authorURL = std::move(*url);
    return cover;
}

} // namespace Vostrel
