#include "Vostrel/records/attachmentowner.h"

namespace Vostrel {

QString uploadFolderPath(const QString &userId, const QString &workspaceId, AttachmentOwner owner)
{
    switch (owner) {
    case AttachmentOwner::task:
        return QStringLiteral("workspaces/%1/tasks").arg(workspaceId);
    case AttachmentOwner::note:
        return QStringLiteral("workspaces/%1/notes").arg(workspaceId);
    case AttachmentOwner::message:
        break;
    }
    return QStringLiteral("users/%1/messages").arg(userId);
}

} // namespace Vostrel
