#include "Vostrel/values/emojicategory.h"

#include <QtCore/QJsonObject>

#include <array>

namespace Vostrel {

namespace {

constexpr std::array<QStringView, 8> typeNames{u"smileysAndPeople", u"animalsAndNature", u"foodAndDrink",
                                               u"activity",         u"travelAndPlaces",  u"objects",
                                               u"symbols",          u"flags"};

} // namespace

QString toString(EmojiCategory::EmojiCategoryEnum type)
{
    return typeNames.at(static_cast<size_t>(type)).toString();
}

std::optional<EmojiCategory::EmojiCategoryEnum> emojiCategoryEnumFromString(QStringView text)
{
    for (size_t i = 0; i < typeNames.size(); ++i) {
        if (text == typeNames.at(i))
            return static_cast<EmojiCategory::EmojiCategoryEnum>(i);
    }
    return std::nullopt;
}

std::expected<EmojiCategory, Platform::JsonError> EmojiCategory::fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected to decode an emoji category object.")});
    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(QStringLiteral("type"));
    if (!type.isString())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected to decode String for key \"type\".")});
    const std::optional<EmojiCategoryEnum> decodedType = emojiCategoryEnumFromString(type.toString());
    if (!decodedType)
        return std::unexpected(Platform::JsonError{
            QStringLiteral("Cannot initialize EmojiCategoryEnum from invalid String value %1").arg(type.toString())});
    auto emojis = Platform::decodeList<Emoji>(object.value(QStringLiteral("emojis")), coder);
    if (!emojis)
        return std::unexpected(emojis.error());
    return EmojiCategory{*decodedType, std::move(*emojis)};
}

} // namespace Vostrel
