#include "Vostrel/agents/agentpermission.h"

namespace Vostrel {

const QList<AgentPermission> &allAgentPermissions()
{
    static const QList<AgentPermission> all{AgentPermission::askBeforeActing, AgentPermission::fullAccess};
    return all;
}

QString toString(AgentPermission permission)
{
    return permission == AgentPermission::askBeforeActing ? QStringLiteral("askBeforeActing")
                                                          : QStringLiteral("fullAccess");
}

std::optional<AgentPermission> agentPermissionFromString(QStringView text)
{
    for (AgentPermission permission : allAgentPermissions()) {
        if (text == toString(permission))
            return permission;
    }
    return std::nullopt;
}

QString title(AgentPermission permission)
{
    return permission == AgentPermission::askBeforeActing ? QStringLiteral("Ask Before Acting")
                                                          : QStringLiteral("Full Access");
}

} // namespace Vostrel
