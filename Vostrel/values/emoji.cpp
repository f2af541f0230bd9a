#include "Vostrel/values/emoji.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <cmath>

namespace Vostrel {

namespace {

using Platform::JsonError;

bool isScalar(qint64 value)
{
    return value >= 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

std::expected<QJsonValue, JsonError> member(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(JsonError{QStringLiteral("No value associated with key \"%1\".").arg(key)});
    return value;
}

JsonError mismatch(const QString &key, const char *expected)
{
    return {QStringLiteral("Expected to decode %1 for key \"%2\".").arg(QLatin1String(expected), key)};
}

} // namespace

QString Emoji::string(SkinTone tone) const
{
    QList<qint64> scalars = code;
    if (hasSkinTone && !scalars.isEmpty()) {
        if (const std::optional<char32_t> modifier = skinToneModifier(tone))
            scalars.insert(1, qint64(*modifier));
    }
    QString text;
    for (const qint64 value : std::as_const(scalars)) {
        if (isScalar(value))
            text.append(QChar::fromUcs4(char32_t(value)));
    }
    return text;
}

std::expected<Emoji, JsonError> Emoji::fromJson(const QJsonValue &value, const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode an emoji object.")});
    const QJsonObject object = value.toObject();
    Emoji emoji;

    auto code = member(object, QStringLiteral("code"));
    if (!code)
        return std::unexpected(code.error());
    if (!code->isArray())
        return std::unexpected(mismatch(QStringLiteral("code"), "[Int]"));
    for (const QJsonValue element : code->toArray()) {
        const double number = element.toDouble(std::nan(""));
        if (!element.isDouble() || !std::isfinite(number) || std::trunc(number) != number
            || std::abs(number) > 9.0e15)
            return std::unexpected(mismatch(QStringLiteral("code"), "[Int]"));
        emoji.code.append(qint64(number));
    }

    auto hasSkinTone = member(object, QStringLiteral("hasSkinTone"));
    if (!hasSkinTone)
        return std::unexpected(hasSkinTone.error());
    if (!hasSkinTone->isBool())
        return std::unexpected(mismatch(QStringLiteral("hasSkinTone"), "Bool"));
    emoji.hasSkinTone = hasSkinTone->toBool();

    for (const auto &[key, target] : {std::pair{QStringLiteral("name"), &emoji.name},
                                      std::pair{QStringLiteral("label"), &emoji.label}}) {
        auto text = member(object, key);
        if (!text)
            return std::unexpected(text.error());
        if (!text->isString())
            return std::unexpected(mismatch(key, "String"));
        *target = text->toString();
    }

    auto version = member(object, QStringLiteral("version"));
    if (!version)
        return std::unexpected(version.error());
    if (!version->isDouble())
        return std::unexpected(mismatch(QStringLiteral("version"), "Double"));
    emoji.version = version->toDouble();

    auto keywords = member(object, QStringLiteral("searchKeywords"));
    if (!keywords)
        return std::unexpected(keywords.error());
    if (!keywords->isArray())
        return std::unexpected(mismatch(QStringLiteral("searchKeywords"), "[String]"));
    for (const QJsonValue keyword : keywords->toArray()) {
        if (!keyword.isString())
            return std::unexpected(mismatch(QStringLiteral("searchKeywords"), "[String]"));
        emoji.searchKeywords.append(keyword.toString());
    }
    return emoji;
}

} // namespace Vostrel
