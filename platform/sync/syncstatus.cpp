#include "platform/sync/syncstatus.h"

namespace Platform {

namespace {
bool sameError(const std::optional<SyncError> &a, const std::optional<SyncError> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->kind == b->kind && a->message == b->message && a->code == b->code);
}
} // namespace

bool SyncStatus::operator==(const SyncStatus &other) const
{
    return connected == other.connected && connecting == other.connecting && uploading == other.uploading
        && downloading == other.downloading && lastSyncedAt == other.lastSyncedAt && hasSynced == other.hasSynced
        && sameError(uploadError, other.uploadError) && sameError(downloadError, other.downloadError);
}

} // namespace Platform
