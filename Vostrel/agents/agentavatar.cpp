#include "Vostrel/agents/agentavatar.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/try.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

QJsonValue AgentAvatar::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("shape"), toString(shape));
    object.insert(QStringLiteral("color"), toString(color));
    if (imageURL)
        object.insert(QStringLiteral("imageURL"), imageURL->toString(QUrl::FullyEncoded));
    return object;
}

std::expected<AgentAvatar, Platform::JsonError> AgentAvatar::fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    const QString shapeText = VTRY(ValueCoding::requiredString(object, u"shape"));
    const QJsonValue colorValue = object.value(u"color");
    if (colorValue.isUndefined() || colorValue.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"color"));
    AgentAvatar avatar;
    avatar.shape = agentAvatarShapeFromString(shapeText).value_or(AgentAvatarShape::blob);
    avatar.color = VTRY(colorAssetFromJson(colorValue));
    avatar.imageURL = VTRY(ValueCoding::optionalURL(object, u"imageURL"));
    return avatar;
}

size_t qHash(const AgentAvatar &avatar, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, toString(avatar.shape));
    seed = combine(seed, toString(avatar.color));
    seed = combine(seed, avatar.imageURL ? 1 : 0);
    if (avatar.imageURL)
        seed = combine(seed, avatar.imageURL->toString());
    return seed;
}

} // namespace Vostrel
