#pragma once

#include "Vostrel/values/emoji.h"

#include <QtCore/QList>

#include <optional>

namespace Vostrel {

// One category of the emoji resource. Identified by its type.
struct EmojiCategory
{
    enum class EmojiCategoryEnum {
        smileysAndPeople,
        animalsAndNature,
        foodAndDrink,
        activity,
        travelAndPlaces,
        objects,
        symbols,
        flags,
    };

    EmojiCategoryEnum type = EmojiCategoryEnum::smileysAndPeople;
    QList<Emoji> emojis;

    EmojiCategoryEnum id() const { return type; }

    // "type" must name one of the eight categories; "emojis" is required.
    static std::expected<EmojiCategory, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &coder = {});
};

QString toString(EmojiCategory::EmojiCategoryEnum type);
std::optional<EmojiCategory::EmojiCategoryEnum> emojiCategoryEnumFromString(QStringView text);

} // namespace Vostrel
