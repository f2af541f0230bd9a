#include "Vostrel/store/syncmanager.h"

#include "Vostrel/records/workspace.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/supabaseconnector.h"
#include "platform/backend/backendclient.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QThreadPool>

namespace Vostrel {

namespace {

std::optional<qint64> lastSyncedMicroseconds(const Platform::SyncStatus &status)
{
    if (!status.lastSyncedAt)
        return std::nullopt;
    return status.lastSyncedAt->microsecondsSinceEpoch();
}

// What one read hands back to the main thread.
struct ReadResult
{
    SyncManager::Loader::Apply apply;
};

} // namespace

// --- decoding

void startDecodeJob(std::function<void()> job)
{
    // A pool of our own: the database's work may itself run on the global pool.
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 7));
        return threads;
    }();
    pool->start(std::move(job));
}

// --- Watcher

SyncManager::Watcher::Watcher(Platform::SyncDatabase &database, bool loadsFirst, QList<Loader> loaders,
                              std::function<void()> onFirstLoad, QObject *parent)
    : QObject(parent)
    , m_database(&database)
    , m_loadsFirst(loadsFirst)
    , m_loaders(std::move(loaders))
    , m_onFirstLoad(std::move(onFirstLoad))
{
}

SyncManager::Watcher::~Watcher() = default;

void SyncManager::Watcher::start()
{
    if (!m_database || m_cancelled)
        return;
    m_lastSeen = lastSyncedMicroseconds(m_database->currentStatus());
    QObject::connect(m_database, &Platform::SyncDatabase::statusChanged, this,
                     [this](const Platform::SyncStatus &status) { statusChanged(status); });
    if (m_loadsFirst) {
        runPass();
        return;
    }
    m_firstPassDone = true;
    if (m_onFirstLoad)
        m_onFirstLoad();
}

void SyncManager::Watcher::cancel()
{
    m_cancelled = true;
    m_passQueued = false;
    if (m_database)
        QObject::disconnect(m_database, nullptr, this, nullptr);
}

void SyncManager::Watcher::statusChanged(const Platform::SyncStatus &status)
{
    // The stream of changes is taken only once the first pass is done; what changed during
    // that pass shows in the last-synced time the next status carries.
    if (m_cancelled || !m_firstPassDone)
        return;
    const std::optional<qint64> lastSynced = lastSyncedMicroseconds(status);
    if (lastSynced == m_lastSeen)
        return;
    m_lastSeen = lastSynced;
    if (m_running) {
        // Passes never overlap: one more pass follows the running one.
        m_passQueued = true;
        return;
    }
    runPass();
}

void SyncManager::Watcher::runPass()
{
    m_running = true;
    runLoader(0);
}

void SyncManager::Watcher::runLoader(qsizetype index)
{
    if (m_cancelled) {
        m_running = false;
        return;
    }
    if (index >= m_loaders.size() || !m_database) {
        passFinished();
        return;
    }
    const qint64 snapshot = BatchSaveManager::shared().writeCount();
    auto result = std::make_shared<ReadResult>();
    auto read = m_loaders.at(index).read;
    m_database->database().read(
        [read, result](Platform::Transaction &transaction) -> std::expected<void, Platform::DatabaseError> {
            auto apply = read(transaction);
            if (!apply)
                return std::unexpected(apply.error());
            result->apply = std::move(*apply);
            return {};
        },
        this,
        [this, index, snapshot, result](std::expected<void, Platform::DatabaseError> done) {
            if (m_cancelled) {
                m_running = false;
                return;
            }
            if (!done) {
                qCWarning(lcStore).noquote() << "a watched query could not be read:" << done.error().message;
                if (!m_firstPassDone)
                    ++m_firstPassFailures;
            } else if (result->apply) {
                // The bracket: while the handler runs, ids written after the snapshot count
                // as unsynced, so rows read before those writes cannot overwrite them.
                BatchSaveManager &saves = BatchSaveManager::shared();
                if (saves.readWriteCount() != snapshot)
                    saves.setReadWriteCount(snapshot);
                auto apply = std::move(result->apply);
                apply();
                if (saves.readWriteCount() != BatchSaveManager::noMerge)
                    saves.setReadWriteCount(BatchSaveManager::noMerge);
            }
            runLoader(index + 1);
        });
}

void SyncManager::Watcher::passFinished()
{
    m_running = false;
    ++m_completedPasses;
    if (m_cancelled)
        return;
    if (!m_firstPassDone) {
        m_firstPassDone = true;
        if (m_onFirstLoad)
            m_onFirstLoad();
    }
    if (!m_cancelled && m_passQueued) {
        m_passQueued = false;
        runPass();
    }
}

// --- SyncManager

SyncManager::SyncManager(QObject *parent)
    : QObject(parent)
{
}

SyncManager::~SyncManager()
{
    for (auto *slot : {&m_userTask, &m_workspaceTask, &m_activeSessionTask, &m_activeSessionSegmentsTask}) {
        if (*slot)
            (*slot)->cancel();
        slot->reset();
    }
}

DataManager *SyncManager::dataManager() const
{
    return m_dataManager;
}

void SyncManager::setDataManager(DataManager *dataManager)
{
    m_dataManager = dataManager;
}

void SyncManager::setDatabase(Platform::SyncDatabase *database)
{
    m_database = database;
}

Platform::BackendClient *SyncManager::backendClient() const
{
    return m_backendClient;
}

void SyncManager::setBackendClient(Platform::BackendClient *client)
{
    m_backendClient = client;
}

Platform::SyncDatabase *SyncManager::database()
{
    if (m_database)
        return m_database;
    if (m_openFailed)
        return nullptr;
    auto opened = Platform::SyncDatabase::open(makeLocalSchema(), QStringLiteral("vostrel.sqlite"));
    if (!opened) {
        m_openFailed = true;
        qCWarning(lcStore).noquote() << "the local database could not be opened:" << opened.error().message;
        return nullptr;
    }
    m_ownedDatabase = std::move(*opened);
    m_database = m_ownedDatabase.get();
    return m_database;
}

void SyncManager::connect()
{
    DataManager *dm = m_dataManager;
    if (!dm || !dm->userManager())
        return;
    Platform::SyncDatabase *db = database();
    if (!db)
        return;
    // Never over what the previous user left behind.
    if (db->clearFailed() && !m_clearing)
        clearStore();
    Platform::SyncConnectOptions options;
    options.crudThrottle = std::chrono::seconds(1);
    options.retryDelay = std::chrono::seconds(5);
    options.params = {};
    // Failures of the connection are the sync client's to retry; nothing waits for this.
    db->connect(std::make_shared<SupabaseConnector>(m_backendClient, 100), options);
}

void SyncManager::disconnect()
{
    replaceTask(m_userTask, nullptr);
    replaceTask(m_workspaceTask, nullptr);
    clearStore();
}

void SyncManager::clearStore()
{
    Platform::SyncDatabase *db = database();
    if (!db)
        return;
    const quint64 clear = ++m_clears;
    m_clearing = true;
    QPointer<SyncManager> self(this);
    db->disconnectAndClear(true, false, [self, clear](std::expected<void, Platform::SyncError> result) {
        if (!self || clear != self->m_clears)
            return;
        self->m_clearing = false;
        if (!result) {
            qCWarning(lcStore).noquote() << "the local database could not be cleared:" << result.error().message;
            Q_EMIT self->storeUnavailable(
                tr("Vostrel could not empty its local database, so it cannot show or sync your data. "
                   "Quit Vostrel and sign in again; if this keeps happening, remove the file %1.")
                    .arg(self->m_database ? self->m_database->path() : QString()));
            return;
        }
        const QList<QPointer<Watcher>> waiting = std::exchange(self->m_waitingWatchers, {});
        for (const QPointer<Watcher> &watcher : waiting) {
            if (watcher && !watcher->isCancelled())
                watcher->start();
        }
    });
}

bool SyncManager::isStoreReady() const
{
    return !m_clearing && !(m_database && m_database->clearFailed());
}

void SyncManager::replaceTask(std::unique_ptr<Watcher> &slot, std::unique_ptr<Watcher> watcher)
{
    if (slot) {
        slot->cancel();
        // A handler of this very watcher may be on the stack: delete it from the event loop.
        slot.release()->deleteLater();
    }
    slot = std::move(watcher);
}

std::unique_ptr<SyncManager::Watcher> SyncManager::watchLoaders(bool loadsFirst, QList<Loader> loaders,
                                                                std::function<void()> onFirstLoad)
{
    Platform::SyncDatabase *db = database();
    if (!db)
        return nullptr;
    auto watcher = std::make_unique<Watcher>(*db, loadsFirst, std::move(loaders), std::move(onFirstLoad));
    if (isStoreReady()) {
        watcher->start();
    } else {
        m_waitingWatchers.removeIf([](const QPointer<Watcher> &w) { return !w || w->isCancelled(); });
        m_waitingWatchers.append(watcher.get());
    }
    return watcher;
}

void SyncManager::stopActiveSessionWatchers()
{
    replaceTask(m_activeSessionTask, nullptr);
    replaceTask(m_activeSessionSegmentsTask, nullptr);
}

} // namespace Vostrel
