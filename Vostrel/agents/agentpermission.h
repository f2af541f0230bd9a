#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// How far an agent may act on its own. The raw text is its JSON form.
enum class AgentPermission { askBeforeActing, fullAccess };

const QList<AgentPermission> &allAgentPermissions();
QString toString(AgentPermission permission);
// Only the exact raw values make a permission.
std::optional<AgentPermission> agentPermissionFromString(QStringView text);
QString title(AgentPermission permission);

} // namespace Vostrel
