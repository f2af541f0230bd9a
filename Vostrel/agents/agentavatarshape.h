#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The body shape of an agent's avatar.
enum class AgentAvatarShape { blob, flame, ghost, helm, cat, cookie, horns, owl, shard, hare, spiky, hood };

const QList<AgentAvatarShape> &allAgentAvatarShapes();
QString toString(AgentAvatarShape shape);
// Exact case name; anything else names no shape.
std::optional<AgentAvatarShape> agentAvatarShapeFromString(QStringView text);

inline size_t qHash(AgentAvatarShape shape, size_t seed = 0) noexcept
{
    return ::qHash(toString(shape), seed);
}

} // namespace Vostrel
