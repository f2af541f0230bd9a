#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

enum class WorkspaceMemberRole { owner, member };

const QList<WorkspaceMemberRole> &allWorkspaceMemberRoles();
QString toString(WorkspaceMemberRole role);
std::optional<WorkspaceMemberRole> workspaceMemberRoleFromString(QStringView text);

// Coded as its raw text; any other text is an error.
QJsonValue workspaceMemberRoleToJson(WorkspaceMemberRole role);
std::expected<WorkspaceMemberRole, Platform::JsonError> workspaceMemberRoleFromJson(const QJsonValue &value);

inline size_t qHash(WorkspaceMemberRole role, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(role), seed);
}

} // namespace Vostrel
