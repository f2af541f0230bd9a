#pragma once

#include "platform/date.h"
#include "platform/sync/crudentry.h"

#include <QtCore/QString>

#include <optional>

namespace Platform {

// A queued change the backend refused for good, or one that failed too often to be retried.
// It is kept (table "sync_rejected") where the user and support can see it.
struct RejectedChange
{
    qint64 rowId = 0;
    QString table;
    QString id;
    UpdateType op = UpdateType::Put;
    std::optional<QString> code;
    QString message;
    Date rejectedAt;
};

} // namespace Platform
