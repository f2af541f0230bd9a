#include "Vostrel/records/workspacememberrole.h"

namespace Vostrel {

const QList<WorkspaceMemberRole> &allWorkspaceMemberRoles()
{
    static const QList<WorkspaceMemberRole> all = {WorkspaceMemberRole::owner, WorkspaceMemberRole::member};
    return all;
}

QString toString(WorkspaceMemberRole role)
{
    switch (role) {
    case WorkspaceMemberRole::owner:
        return QStringLiteral("owner");
    case WorkspaceMemberRole::member:
        return QStringLiteral("member");
    }
    return QString();
}

std::optional<WorkspaceMemberRole> workspaceMemberRoleFromString(QStringView text)
{
    if (text == u"owner")
        return WorkspaceMemberRole::owner;
    if (text == u"member")
        return WorkspaceMemberRole::member;
    return std::nullopt;
}

QJsonValue workspaceMemberRoleToJson(WorkspaceMemberRole role)
{
    return toString(role);
}

std::expected<WorkspaceMemberRole, Platform::JsonError> workspaceMemberRoleFromJson(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected a member role text.")});
    if (auto role = workspaceMemberRoleFromString(value.toString()))
        return *role;
    return std::unexpected(Platform::JsonError{
        QStringLiteral("Cannot initialize WorkspaceMemberRole from invalid String value %1").arg(value.toString())});
}

} // namespace Vostrel
