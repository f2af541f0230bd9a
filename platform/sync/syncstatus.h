#pragma once

#include "platform/date.h"
#include "platform/sync/syncerror.h"

#include <QtCore/QMetaType>

#include <optional>

namespace Platform {

struct SyncStatus
{
    bool connected = false;
    bool connecting = false;
    bool uploading = false;
    bool downloading = false;
    std::optional<Date> lastSyncedAt; // end of the last completed download
    std::optional<bool> hasSynced;    // a first full download has completed (nullopt: unknown)
    std::optional<SyncError> uploadError;
    std::optional<SyncError> downloadError;

    bool operator==(const SyncStatus &other) const;
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::SyncStatus)
