#pragma once

#include "platform/backend/backenderror.h"
#include "platform/sync/crudentry.h"
#include "platform/sync/syncconnector.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <optional>

namespace Platform {
class BackendClient;
}

namespace Vostrel {

class FilesManager;

// Uploads the sync client's queue to the backend's REST interface: consecutive puts of one
// table with the same columns as one bulk upsert, consecutive deletes of one table as one
// delete by id list (each at most batchLimit entries), patches one at a time. A change the
// backend refuses for good (data, constraint, privilege, unknown column or table) does not
// hold back the rest of its transaction; it is kept in the sync client's rejected changes.
// While the queue is long, one call sends several consecutive transactions together (at most
// runBatches requests' worth of entries), so that a backlog drains in few requests.
class SupabaseConnector : public Platform::SyncConnector
{
public:
    SupabaseConnector(Platform::BackendClient *supabase, qint64 batchLimit, FilesManager *filesManager = nullptr);

    Platform::BackendClient *supabase() const { return m_supabase; }
    qint64 batchLimit() const { return m_batchLimit; }
    static constexpr qint64 runBatches = 10;
    // The most queued entries one upload call takes (whole transactions, at least one);
    // runBatches times the batch limit unless set.
    qint64 entriesPerRun() const;
    void setEntriesPerRun(qint64 entries) { m_entriesPerRun = std::max<qint64>(1, entries); }

    void fetchCredentials(QObject *context, CredentialsDone done) override;
    void uploadQueuedChanges(Platform::SyncDatabase &database, QObject *context, UploadDone done) override;

    // Groups of entries sent as one request each, in queue order.
    static QList<QList<Platform::CrudEntry>> groups(const QList<Platform::CrudEntry> &entries, qint64 batchLimit);
    // A REST error whose code says the change itself can never be stored.
    static bool isFatal(const Platform::BackendError &error);
    static Platform::SyncError syncError(const Platform::BackendError &error);

private:
    QPointer<Platform::BackendClient> m_supabase;
    qint64 m_batchLimit;
    std::optional<qint64> m_entriesPerRun;
    QPointer<FilesManager> m_filesManager;
};

} // namespace Vostrel
