#include "Vostrel/agents/agentavatarshape.h"

namespace Vostrel {

const QList<AgentAvatarShape> &allAgentAvatarShapes()
{
    static const QList<AgentAvatarShape> shapes{
        AgentAvatarShape::blob,   AgentAvatarShape::flame, AgentAvatarShape::ghost,
        AgentAvatarShape::helm,   AgentAvatarShape::cat,   AgentAvatarShape::cookie,
        AgentAvatarShape::horns,  AgentAvatarShape::owl,   AgentAvatarShape::shard,
        AgentAvatarShape::hare,   AgentAvatarShape::spiky, AgentAvatarShape::hood,
    };
    return shapes;
}

QString toString(AgentAvatarShape shape)
{
    switch (shape) {
    case AgentAvatarShape::blob:
        return QStringLiteral("blob");
    case AgentAvatarShape::flame:
        return QStringLiteral("flame");
    case AgentAvatarShape::ghost:
        return QStringLiteral("ghost");
    case AgentAvatarShape::helm:
        return QStringLiteral("helm");
    case AgentAvatarShape::cat:
        return QStringLiteral("cat");
    case AgentAvatarShape::cookie:
        return QStringLiteral("cookie");
    case AgentAvatarShape::horns:
        return QStringLiteral("horns");
    case AgentAvatarShape::owl:
        return QStringLiteral("owl");
    case AgentAvatarShape::shard:
        return QStringLiteral("shard");
    case AgentAvatarShape::hare:
        return QStringLiteral("hare");
    case AgentAvatarShape::spiky:
        return QStringLiteral("spiky");
    case AgentAvatarShape::hood:
        return QStringLiteral("hood");
    }
    return {};
}

std::optional<AgentAvatarShape> agentAvatarShapeFromString(QStringView text)
{
    for (AgentAvatarShape shape : allAgentAvatarShapes()) {
        if (toString(shape) == text)
            return shape;
    }
    return std::nullopt;
}

} // namespace Vostrel
