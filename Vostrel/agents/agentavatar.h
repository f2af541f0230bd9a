#pragma once

#include "Vostrel/agents/agentavatarshape.h"
#include "Vostrel/values/colorasset.h"
#include "platform/jsoncoder.h"

#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace Vostrel {

// How an agent looks: a body shape on a palette colour, or a picture of its own.
struct AgentAvatar
{
    AgentAvatarShape shape = AgentAvatarShape::blob;
    ColorAsset color = ColorAsset::primary;
    std::optional<QUrl> imageURL;

    bool operator==(const AgentAvatar &) const = default;

    // The colour the animated face takes: its own, or primary under a picture.
    ColorAsset displayColorAsset() const { return imageURL ? ColorAsset::primary : color; }
    // The colour asset behind the face: the palette's name, or "ChatBlack" under a picture.
    QString displayColorName() const { return imageURL ? QStringLiteral("ChatBlack") : toString(color); }

    // {"shape", "color", "imageURL" (left out when absent)}. A shape text that names no
    // shape reads as blob; a colour that names no colour is an error.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<AgentAvatar, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &coder);
};

size_t qHash(const AgentAvatar &avatar, size_t seed = 0) noexcept;

} // namespace Vostrel
