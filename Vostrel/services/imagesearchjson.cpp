#include "Vostrel/services/imagesearchjson.h"

#include <QtCore/QJsonArray>

#include <cmath>

namespace Vostrel::ImageSearchJson {

namespace {

Platform::JsonError missing(const QString &key, QStringView type)
{
    return Platform::JsonError{QStringLiteral("Missing or invalid member \"%1\": expected %2.").arg(key, type)};
}

} // namespace

std::expected<QJsonObject, Platform::JsonError> object(const QJsonValue &value, QStringView what)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected an object for %1.").arg(what)});
    return value.toObject();
}

std::expected<QJsonValue, Platform::JsonError> member(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(missing(key, u"a value"));
    return value;
}

std::expected<QString, Platform::JsonError> string(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::unexpected(missing(key, u"a text"));
    return value.toString();
}

std::expected<double, Platform::JsonError> number(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::unexpected(missing(key, u"a number"));
    return value.toDouble();
}

QString convertKeyFromSnakeCase(const QString &key)
{
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_')
        ++first;
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    while (key[last] == u'_')
        --last;
    const QString core = key.mid(first, last - first + 1);
    if (!core.contains(u'_'))
        return key;

    const QStringList words = core.split(u'_', Qt::SkipEmptyParts);
    QString out = key.left(first) + words.first().toLower();
    for (qsizetype i = 1; i < words.size(); ++i)
        out += words[i].left(1).toUpper() + words[i].mid(1).toLower();
    return out + key.mid(last + 1);
}

QJsonValue convertFromSnakeCase(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(convertFromSnakeCase(element));
        return out;
    }
    if (value.isObject()) {
        const QJsonObject in = value.toObject();
        QJsonObject out;
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(convertKeyFromSnakeCase(it.key()), convertFromSnakeCase(it.value()));
        return out;
    }
    return value;
}

} // namespace Vostrel::ImageSearchJson
