#pragma once

#include <QtCore/QString>

namespace Vostrel {

// The kind of record an attached file belongs to.
enum class AttachmentOwner { task, note, message };

// The storage folder of an attached file: "workspaces/<workspaceId>/tasks" or ".../notes",
// "users/<userId>/messages". Never ends with a slash; the caller appends "/" and the name.
QString uploadFolderPath(const QString &userId, const QString &workspaceId, AttachmentOwner owner);

} // namespace Vostrel
