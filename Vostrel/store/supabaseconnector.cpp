#include "Vostrel/store/supabaseconnector.h"

#include "Vostrel/services/filesmanager.h"
#include "Vostrel/store/storelogging.h"
#include "platform/backend/backendclient.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QJsonArray>

#include <algorithm>
#include <memory>

namespace Vostrel {

using Platform::BackendError;
using Platform::CrudEntry;
using Platform::CrudTransaction;
using Platform::SyncError;
using Platform::UpdateType;

namespace {

QStringList sortedColumns(const CrudEntry &entry)
{
    QStringList columns = entry.opData ? entry.opData->keys() : QStringList();
    std::sort(columns.begin(), columns.end());
    return columns;
}

bool joins(const QList<CrudEntry> &group, const CrudEntry &entry, qint64 limit)
{
    if (group.isEmpty() || group.size() >= limit || entry.op == UpdateType::Patch)
        return false;
    const CrudEntry &last = group.last();
    if (last.op != entry.op || last.table != entry.table)
        return false;
    // One statement cannot upsert the same row twice.
    if (entry.op == UpdateType::Put
        && std::any_of(group.cbegin(), group.cend(), [&](const CrudEntry &other) { return other.id == entry.id; }))
        return false;
    if (last.opData.has_value() != entry.opData.has_value())
        return false;
    return !entry.opData || sortedColumns(last) == sortedColumns(entry);
}

// One upload call: the oldest transactions, their groups and where sending has got to.
struct UploadRun
{
    Platform::SyncDatabase *database = nullptr;
    QPointer<QObject> context;
    QPointer<Platform::BackendClient> client;
    QPointer<FilesManager> files;
    qint64 batchLimit = 100;
    Platform::SyncConnector::UploadDone done;
    // Consecutive transactions sent together while the queue is long; completed as one.
    QList<CrudTransaction> transactions;
    QList<QList<CrudEntry>> groups;
    int nextGroup = 0;
    // Entries of a failed bulk group, sent again one at a time.
    QList<CrudEntry> singles;
    int nextSingle = 0;
    // The last entry, in queue order, that the backend has taken or refused for good.
    qint64 settledThrough = 0;
};

} // namespace

SupabaseConnector::SupabaseConnector(Platform::BackendClient *supabase, qint64 batchLimit, FilesManager *filesManager)
    : m_supabase(supabase), m_batchLimit(std::max<qint64>(1, batchLimit)), m_filesManager(filesManager)
{
}

QList<QList<CrudEntry>> SupabaseConnector::groups(const QList<CrudEntry> &entries, qint64 batchLimit)
{
    QList<QList<CrudEntry>> result;
    for (const CrudEntry &entry : entries) {
        if (!result.isEmpty() && joins(result.last(), entry, std::max<qint64>(1, batchLimit)))
            result.last().append(entry);
        else
            result.append({entry});
    }
    return result;
}

qint64 SupabaseConnector::entriesPerRun() const
{
    return m_entriesPerRun.value_or(m_batchLimit * runBatches);
}

bool SupabaseConnector::isFatal(const BackendError &error)
{
    if (error.kind != BackendError::Kind::Rest || !error.code)
        return false;
    static const QStringList prefixes = {QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("42501"),
                                         QStringLiteral("PGRST204"), QStringLiteral("PGRST205")};
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &prefix) { return error.code->startsWith(prefix); });
}

SyncError SupabaseConnector::syncError(const BackendError &error)
{
    // Only an answer about the change itself may ever set it aside: everything the backend
    // could not do for now (unreachable, dropped, timed out, overloaded, failing on its side,
    // not taking this sign-in) is waited out.
    const bool answered = error.kind == BackendError::Kind::Rest || error.kind == BackendError::Kind::Http;
    const int status = error.httpStatus;
    const bool unreachable = !answered || status >= 500 || status == 401 || status == 408 || status == 429;
    return SyncError{SyncError::Kind::Connector, error.description(), error.code, unreachable};
}

void SupabaseConnector::fetchCredentials(QObject *context, CredentialsDone done)
{
    QPointer<QObject> guard(context);
    auto deliver = [guard, context, done](std::expected<Platform::SyncCredentials, SyncError> result) {
        QMetaObject::invokeMethod(context, [guard, done, result] {
            if (guard)
                done(result);
        }, Qt::QueuedConnection);
    };
    if (!m_supabase) {
        deliver(std::unexpected(SyncError{SyncError::Kind::Connector, QStringLiteral("no backend client"), std::nullopt, true}));
        return;
    }
    auto session = m_supabase->currentSession();
    if (!session) {
        deliver(std::unexpected(syncError(session.error())));
        return;
    }
    // The sync client downloads from the backend's own REST interface.
    deliver(Platform::SyncCredentials{m_supabase->baseUrl().toString(), session->accessToken, std::nullopt, m_supabase->publicKey()});
}

namespace {

void sendNextGroup(const std::shared_ptr<UploadRun> &run);
void sendNextSingle(const std::shared_ptr<UploadRun> &run);

bool alive(const std::shared_ptr<UploadRun> &run)
{
    return run->context && run->client;
}

void fail(const std::shared_ptr<UploadRun> &run, SyncError error)
{
    run->done(std::unexpected(std::move(error)));
}

// A failure partway through a run: the transactions whose every entry already went through
// leave the queue, so that a retry does not send them again over newer remote changes.
void failAfterSettled(const std::shared_ptr<UploadRun> &run, SyncError error)
{
    const CrudTransaction *settled = nullptr;
    for (const CrudTransaction &transaction : std::as_const(run->transactions)) {
        if (transaction.lastClientId() > run->settledThrough)
            break;
        settled = &transaction;
    }
    if (!settled) {
        fail(run, std::move(error));
        return;
    }
    run->database->completeTransaction(*settled, run->context, [run, error](std::expected<void, SyncError>) {
        fail(run, error);
    });
}

void finish(const std::shared_ptr<UploadRun> &run)
{
    // Completing the last one removes every entry up to it: the whole run at once.
    run->database->completeTransaction(run->transactions.last(), run->context, [run](std::expected<void, SyncError> completed) {
        if (!completed) {
            fail(run, completed.error());
            return;
        }
        run->database->nextCrudTransaction(run->context, [run](std::expected<std::optional<CrudTransaction>, SyncError> next) {
            if (!next) {
                fail(run, next.error());
                return;
            }
            if (!*next && run->files)
                run->files->removeOldFiles();
            run->done({});
        });
    });
}

// Sends one group as one request; `result` gets the backend's answer.
void sendGroup(const std::shared_ptr<UploadRun> &run, const QList<CrudEntry> &group,
               std::function<void(std::expected<void, BackendError>)> result)
{
    const CrudEntry &first = group.first();
    switch (first.op) {
    case UpdateType::Put: {
        QJsonArray rows;
        for (const CrudEntry &entry : group) {
            QJsonObject row = entry.opData.value_or(QJsonObject());
            row.insert(QStringLiteral("id"), entry.id);
            rows.append(row);
        }
        run->client->upsert(first.table, rows, run->context, std::move(result));
        return;
    }
    case UpdateType::Patch:
        if (!first.opData || first.opData->isEmpty()) {
            result({}); // nothing changed: nothing to send
            return;
        }
        run->client->update(first.table, *first.opData, {Platform::BackendFilter::eq(QStringLiteral("id"), first.id)},
                            run->context, std::move(result));
        return;
    case UpdateType::Delete: {
        QStringList ids;
        for (const CrudEntry &entry : group)
            ids << entry.id;
        run->client->remove(first.table, {Platform::BackendFilter::in(QStringLiteral("id"), ids)}, run->context,
                            std::move(result));
        return;
    }
    }
}

// A change the backend will never take: kept aside instead of being lost in silence.
void reject(const std::shared_ptr<UploadRun> &run, const CrudEntry &entry, const BackendError &error,
            std::function<void()> then)
{
    run->database->rejectEntry(entry, error.code, error.message, run->context,
                               [run, then](std::expected<void, SyncError> parked) {
                                   if (!parked) {
                                       fail(run, parked.error()); // stays queued; nothing is lost
                                       return;
                                   }
                                   then();
                               });
}

void sendNextSingle(const std::shared_ptr<UploadRun> &run)
{
    if (!alive(run))
        return;
    if (run->nextSingle >= run->singles.size()) {
        run->singles.clear();
        sendNextGroup(run);
        return;
    }
    const CrudEntry entry = run->singles.at(run->nextSingle++);
    sendGroup(run, {entry}, [run, entry](std::expected<void, BackendError> sent) {
        if (sent) {
            run->settledThrough = entry.clientId;
            sendNextSingle(run);
            return;
        }
        if (!SupabaseConnector::isFatal(sent.error())) {
            failAfterSettled(run, SupabaseConnector::syncError(sent.error()));
            return;
        }
        reject(run, entry, sent.error(), [run, entry] {
            run->settledThrough = entry.clientId;
            sendNextSingle(run);
        });
    });
}

void sendNextGroup(const std::shared_ptr<UploadRun> &run)
{
    if (!alive(run))
        return;
    if (run->nextGroup >= run->groups.size()) {
        finish(run);
        return;
    }
    const QList<CrudEntry> group = run->groups.at(run->nextGroup++);
    sendGroup(run, group, [run, group](std::expected<void, BackendError> sent) {
        if (sent) {
            run->settledThrough = group.last().clientId;
            sendNextGroup(run);
            return;
        }
        if (!SupabaseConnector::isFatal(sent.error())) {
            failAfterSettled(run, SupabaseConnector::syncError(sent.error()));
            return;
        }
        if (group.size() == 1) {
            reject(run, group.first(), sent.error(), [run, group] {
                run->settledThrough = group.first().clientId;
                sendNextGroup(run);
            });
            return;
        }
        // Find the entries at fault by sending them one by one.
        run->singles = group;
        run->nextSingle = 0;
        sendNextSingle(run);
    });
}

} // namespace

void SupabaseConnector::uploadQueuedChanges(Platform::SyncDatabase &database, QObject *context, UploadDone done)
{
    auto run = std::make_shared<UploadRun>();
    run->database = &database;
    run->context = context;
    run->client = m_supabase;
    run->files = m_filesManager;
    run->batchLimit = m_batchLimit;
    run->done = std::move(done);
    if (!m_supabase) {
        QMetaObject::invokeMethod(context, [run] {
            fail(run, SyncError{SyncError::Kind::Connector, QStringLiteral("no backend client"), std::nullopt, true});
        }, Qt::QueuedConnection);
        return;
    }
    database.nextCrudTransactions(entriesPerRun(), context, [run](std::expected<QList<CrudTransaction>, SyncError> next) {
        if (!next) {
            fail(run, next.error());
            return;
        }
        if (next->isEmpty()) {
            run->done({});
            return;
        }
        run->transactions = std::move(*next);
        QList<CrudEntry> entries;
        for (const CrudTransaction &transaction : std::as_const(run->transactions))
            entries.append(transaction.crud);
        run->groups = SupabaseConnector::groups(entries, run->batchLimit);
        if (!run->files) {
            sendNextGroup(run);
            return;
        }
        // Staged attachments reach the storage before the rows that refer to them.
        QStringList texts;
        for (const CrudTransaction &transaction : std::as_const(run->transactions)) {
            for (const CrudEntry &entry : transaction.crud) {
                if (const auto data = entry.opDataText()) {
                    for (const auto &value : *data) {
                        if (value)
                            texts << *value;
                    }
                }
            }
        }
        run->files->uploadPendingFiles(texts, run->context, [run](std::expected<void, BackendError> uploaded) {
            if (!uploaded) {
                fail(run, SupabaseConnector::syncError(uploaded.error()));
                return;
            }
            sendNextGroup(run);
        });
    });
}

} // namespace Vostrel
