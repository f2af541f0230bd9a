#pragma once

#include "platform/sync/crudentry.h"

#include <QtCore/QList>

namespace Platform {

// The queued changes of one local write transaction, in queue order. It leaves the queue
// only through SyncDatabase::completeTransaction.
struct CrudTransaction
{
    qint64 transactionId = 0;
    QList<CrudEntry> crud;

    qint64 lastClientId() const { return crud.isEmpty() ? 0 : crud.last().clientId; }
    bool operator==(const CrudTransaction &) const = default;
};

} // namespace Platform
