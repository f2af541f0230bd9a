#pragma once

#include "platform/sync/syncerror.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class QObject;

namespace Platform {

class SyncDatabase;

struct SyncCredentials
{
    QString endpoint; // base URL the sync client downloads from
    QString token;    // bearer token; never logged
    std::optional<QString> userId;
    QString apiKey;   // the backend's public key sent with every request
};

struct SyncConnectOptions
{
    std::chrono::milliseconds crudThrottle{1000};       // least time between two upload runs
    std::chrono::milliseconds retryDelay{5000};         // first wait after a failed run
    std::chrono::milliseconds maxRetryDelay{60000};     // the waits double up to this
    std::chrono::milliseconds downloadInterval{30000};  // downloads while connected
    std::chrono::milliseconds requestTimeout{30000};    // per download request
    // A transaction the backend answers with the same kind of refusal this often is parked
    // (set aside in sync_rejected); failures marked `unreachable` never count.
    int maxUploadAttempts = 8;
    QVariantMap params;
};

// The application's side of the sync client: credentials and the upload of queued changes.
// Calls are made on the GUI thread, one upload at a time; `done` is called exactly once,
// later, on `context`'s thread (not when `context` is gone).
class SyncConnector
{
public:
    virtual ~SyncConnector() = default;

    using CredentialsDone = std::function<void(std::expected<SyncCredentials, SyncError>)>;
    using UploadDone = std::function<void(std::expected<void, SyncError>)>;

    virtual void fetchCredentials(QObject *context, CredentialsDone done) = 0;
    // Uploads (part of) the queue: takes transactions with SyncDatabase::nextCrudTransaction
    // (or several at once with nextCrudTransactions) and completes them with
    // SyncDatabase::completeTransaction. An error leaves the current transactions queued; the
    // sync client calls again after its retry delay. While entries remain after a run that
    // completed something, the sync client calls again at once.
    virtual void uploadQueuedChanges(SyncDatabase &database, QObject *context, UploadDone done) = 0;
};

} // namespace Platform
