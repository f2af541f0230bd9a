// A seeded soak of the offline-first store: random local changes made through task records,
// random changes by another device, injected server failures, hangs, dropped connections and
// refusals; then drain, sign out and sign in. Nothing may be lost or left behind.
//
// VOSTREL_SOAK_SEEDS (default 2), VOSTREL_SOAK_FIRST_SEED (default 1) and VOSTREL_SOAK_STEPS
// (default 80) set the run; scripts/soak runs it long.

#include "Vostrel/records/priority.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/supabaseconnector.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include "support/backendpeer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace Platform;
using namespace std::chrono_literals;
using Vostrel::BatchSaveManager;
using Vostrel::Task;

namespace {

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct Figures
{
    int localChanges = 0;
    int remoteChanges = 0;
    int serverErrors = 0;
    int hangs = 0;
    int drops = 0;
    int refusedRows = 0;
    int mismatches = 0;
};

// What the user did to one of their tasks, as the backend should end up with it.
struct LocalTask
{
    std::unique_ptr<Task> record; // gone once hard-deleted
    QString title;
    std::optional<int> priority;
    bool softDeleted = false;
    bool hardDeleted = false;
    bool refused = false;
};

class Soak
{
public:
    Soak(quint32 seed, int steps, Figures &figures) : m_random(seed), m_steps(steps), m_figures(figures), m_seed(seed) {}

    void run()
    {
        ApplicationPaths::setDataFolderOverride(m_dir.path());
        auto opened = SyncDatabase::open(Vostrel::makeLocalSchema(), m_dir.filePath(QStringLiteral("vostrel.sqlite")));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        m_db = std::move(*opened);
        BatchSaveManager::shared().setDatabase(&m_db->database());
        m_client = std::make_unique<BackendClient>(m_peer.url(), m_peer.apiKey());
        m_client->setSession(BackendSession{m_peer.token(), QStringLiteral("user-1")});
        m_client->setTimeout(20s);
        connect();

        for (int step = 0; step < m_steps; ++step) {
            const int pick = m_random.bounded(100);
            if (pick < 22)
                createLocal();
            else if (pick < 50)
                editLocal();
            else if (pick < 56)
                deleteLocal();
            else if (pick < 76)
                remoteChange();
            else
                injectFault();
            idle(m_random.bounded(3));
        }

        drain();
        checkAfterDrain();

        // Sign out, sign in: the store starts empty and is filled from the backend alone.
        for (auto &[id, task] : m_local)
            task.record.reset();
        BatchSaveManager::shared().flushAndWait();
        bool cleared = false;
        m_db->disconnectAndClear(true, false, [&](std::expected<void, SyncError> result) { cleared = result.has_value(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return cleared; }, 20000)) << "seed " << m_seed;
        connect();
        checkAfterSignIn();

        BatchSaveManager::shared().setDatabase(nullptr);
        m_db.reset();
        ApplicationPaths::setDataFolderOverride({});
    }

private:
    void connect()
    {
        SyncConnectOptions options;
        options.requestTimeout = 20s;
        m_db->connect(std::make_shared<Vostrel::SupabaseConnector>(m_client.get(), 100), options);
        ASSERT_TRUE(drive([&] {
            const SyncStatus status = m_db->currentStatus();
            return status.connected && status.hasSynced == true && !status.downloading;
        }, 600)) << "seed " << m_seed;
    }

    // Runs the loop while the clock moves a second at a time, until `condition` holds.
    bool drive(const std::function<bool()> &condition, int seconds)
    {
        // On a loaded machine the loop's real work can fall behind the clock, so the clock keeps
        // moving for at least 30 s of real time before the wait is given up.
        QElapsedTimer real;
        real.start();
        for (int second = 0; second < seconds || real.elapsed() < 30'000; ++second) {
            if (QTest::qWaitFor(condition, 5))
                return true;
            m_clock.advance(1s);
        }
        return condition();
    }
    void idle(int seconds)
    {
        QTest::qWait(1);
        for (int second = 0; second < seconds; ++second) {
            m_clock.advance(1s);
            QTest::qWait(1);
        }
    }

    QString title() { return QStringLiteral("title %1").arg(m_random.bounded(1000000)); }
    std::optional<int> priority()
    {
        const int value = m_random.bounded(4);
        return value == 3 ? std::nullopt : std::optional<int>(value);
    }
    static std::optional<Vostrel::Priority> asPriority(std::optional<int> value)
    {
        return value ? std::optional(Vostrel::Priority(*value)) : std::nullopt;
    }

    LocalTask *pickLocal()
    {
        QList<LocalTask *> live;
        for (auto &[id, task] : m_local) {
            if (task.record)
                live << &task;
        }
        return live.isEmpty() ? nullptr : live.at(m_random.bounded(int(live.size())));
    }

    void createLocal()
    {
        auto record = std::make_unique<Task>();
        LocalTask task;
        task.title = title();
        task.priority = priority();
        record->setTitle(task.title);
        record->setPriority(asPriority(task.priority));
        record->setWorkspaceId(QStringLiteral("w1"));
        if (m_random.bounded(100) < 10) {
            // The backend will never take this row, whatever is sent for it.
            static const QStringList codes{QStringLiteral("23505"), QStringLiteral("42501"), QStringLiteral("22P02"),
                                           QStringLiteral("PGRST204")};
            m_peer.refuse(QStringLiteral("tasks"), record->id(), codes.at(m_random.bounded(int(codes.size()))));
            task.refused = true;
            ++m_figures.refusedRows;
        }
        BatchSaveManager::shared().save(record.get());
        const QString id = record->id();
        task.record = std::move(record);
        m_local.emplace(id, std::move(task));
        ++m_figures.localChanges;
    }

    void editLocal()
    {
        LocalTask *task = pickLocal();
        if (!task)
            return createLocal();
        if (m_random.bounded(2) == 0) {
            task->title = title();
            task->record->setTitle(task->title);
        } else {
            task->priority = priority();
            task->record->setPriority(asPriority(task->priority));
        }
        ++m_figures.localChanges;
    }

    void deleteLocal()
    {
        LocalTask *task = pickLocal();
        if (!task)
            return;
        if (m_random.bounded(2) == 0 && !task->softDeleted) {
            task->softDeleted = true;
            task->record->setDeletedAt(m_clock.now());
        } else {
            const QString id = task->record->id();
            task->record.reset(); // its queued changes are written first
            task->hardDeleted = true;
            BatchSaveManager::shared().flush({Vostrel::RowWrite::remove(QStringLiteral("tasks"), id)});
        }
        ++m_figures.localChanges;
    }

    // Another device: new rows, deletes of its own rows, and notes on any row the backend has.
    void remoteChange()
    {
        const int pick = m_random.bounded(10);
        if (pick < 3 || m_remoteIds.isEmpty()) {
            const QString id = QStringLiteral("remote-%1-%2").arg(m_seed).arg(m_nextRemote++);
            m_peer.putRow(QStringLiteral("tasks"), {{"id", id}, {"title", title()}, {"workspace_id", "w1"},
                                                    {"notes", QStringLiteral("from the phone")}});
            m_remoteIds << id;
        } else if (pick < 4) {
            const QString id = m_remoteIds.takeAt(m_random.bounded(int(m_remoteIds.size())));
            m_peer.deleteRow(QStringLiteral("tasks"), id);
        } else {
            QStringList onBackend;
            for (const QJsonObject &row : m_peer.rows(QStringLiteral("tasks")))
                onBackend << row.value(QLatin1String("id")).toString();
            if (onBackend.isEmpty())
                return;
            const QString id = onBackend.at(m_random.bounded(int(onBackend.size())));
            m_peer.putRow(QStringLiteral("tasks"), {{"id", id}, {"notes", QStringLiteral("note %1").arg(m_random.bounded(100000))}});
        }
        ++m_figures.remoteChanges;
    }

    void injectFault()
    {
        const int pick = m_random.bounded(3);
        const int count = 1 + m_random.bounded(pick == 1 ? 1 : 3); // a hang costs a whole time-out
        if (pick == 0) {
            static const int statuses[] = {500, 502, 503, 504};
            m_peer.failNext(statuses[m_random.bounded(4)], count);
            m_figures.serverErrors += count;
        } else if (pick == 1) {
            m_peer.hangNext(count);
            m_figures.hangs += count;
        } else {
            m_peer.dropNext(count);
            m_figures.drops += count;
        }
    }

    // Every change written and sent, every fault spent, then one clean download.
    void drain()
    {
        const bool settled = drive([&] {
            const SyncStatus status = m_db->currentStatus();
            return BatchSaveManager::shared().pendingSaves().isEmpty() && BatchSaveManager::shared().failedWrites().isEmpty()
                && m_db->queuedEntryCountSync().value_or(1) == 0 && m_peer.pendingFaults() == 0 && !status.uploading
                && !status.downloading;
        }, 3600);
        ASSERT_TRUE(settled) << "seed " << m_seed << ": queue " << m_db->queuedEntryCountSync().value_or(-1)
                             << ", faults left " << m_peer.pendingFaults();
        const auto before = m_db->currentStatus().lastSyncedAt;
        m_db->triggerDownload();
        ASSERT_TRUE(drive([&] {
            const SyncStatus status = m_db->currentStatus();
            return status.lastSyncedAt != before && !status.downloading && !status.downloadError;
        }, 600)) << "seed " << m_seed;
    }

    QMap<QString, QJsonObject> localRows()
    {
        QMap<QString, QJsonObject> rows;
        auto read = m_db->getAllRowsSync(QStringLiteral("SELECT id, title, priority, notes, deleted_at FROM tasks"));
        EXPECT_TRUE(read.has_value());
        for (const RowCursor &row : read.value_or(QList<RowCursor>())) {
            QJsonObject object;
            for (const char *column : {"title", "notes", "deleted_at"}) {
                const QVariant value = row.value(QString::fromLatin1(column));
                object.insert(QLatin1String(column), value.isNull() ? QJsonValue() : QJsonValue(value.toString()));
            }
            const QVariant priority = row.value(u"priority");
            object.insert(QStringLiteral("priority"), priority.isNull() ? QJsonValue() : QJsonValue(priority.toInt()));
            rows.insert(row.value(u"id").toString(), object);
        }
        return rows;
    }
    static QJsonObject comparable(const QJsonObject &row)
    {
        QJsonObject object;
        for (const char *column : {"title", "notes", "deleted_at"}) {
            const QJsonValue value = row.value(QLatin1String(column));
            object.insert(QLatin1String(column), value.isString() ? value : QJsonValue());
        }
        const QJsonValue priority = row.value(QLatin1String("priority"));
        object.insert(QStringLiteral("priority"), priority.isDouble() ? QJsonValue(priority.toInt()) : QJsonValue());
        return object;
    }
    void mismatch(const QString &what)
    {
        ++m_figures.mismatches;
        ADD_FAILURE() << "seed " << m_seed << ": " << what.toStdString();
    }

    void checkAfterDrain()
    {
        const QMap<QString, QJsonObject> local = localRows();
        QSet<QString> rejectedIds;
        for (const RejectedChange &change : m_db->rejectedChangesSync().value_or(QList<RejectedChange>()))
            rejectedIds.insert(change.id);

        for (const auto &[id, task] : m_local) {
            const std::optional<QJsonObject> remote = m_peer.row(QStringLiteral("tasks"), id);
            if (task.refused) {
                if (!rejectedIds.contains(id))
                    mismatch(QStringLiteral("the refused changes of %1 are not in sync_rejected").arg(id));
                if (remote)
                    mismatch(QStringLiteral("refused row %1 reached the backend").arg(id));
                if (task.hardDeleted == local.contains(id))
                    mismatch(QStringLiteral("refused row %1 is not as the user left it").arg(id));
                else if (!task.hardDeleted && local.value(id).value(QLatin1String("title")).toString() != task.title)
                    mismatch(QStringLiteral("refused row %1 lost its local title").arg(id));
                continue;
            }
            if (rejectedIds.contains(id))
                mismatch(QStringLiteral("a change of %1 was set aside though the backend takes it").arg(id));
            if (task.hardDeleted) {
                if (remote || local.contains(id))
                    mismatch(QStringLiteral("deleted row %1 is back").arg(id));
                continue;
            }
            if (!remote) {
                mismatch(QStringLiteral("row %1 never reached the backend").arg(id));
                continue;
            }
            const QJsonObject backend = comparable(*remote);
            if (backend.value(QLatin1String("title")).toString() != task.title)
                mismatch(QStringLiteral("the title of %1 was lost").arg(id));
            const QJsonValue priority = backend.value(QLatin1String("priority"));
            if ((task.priority ? QJsonValue(*task.priority) : QJsonValue()) != priority)
                mismatch(QStringLiteral("the priority of %1 was lost").arg(id));
            if (task.softDeleted == backend.value(QLatin1String("deleted_at")).isNull())
                mismatch(QStringLiteral("the deletion of %1 was lost").arg(id));
        }

        // Apart from rows whose changes were set aside, this device holds what the backend holds.
        QMap<QString, QJsonObject> remote;
        for (const QJsonObject &row : m_peer.rows(QStringLiteral("tasks")))
            remote.insert(row.value(QLatin1String("id")).toString(), comparable(row));
        for (auto it = local.cbegin(); it != local.cend(); ++it) {
            if (rejectedIds.contains(it.key()))
                continue;
            if (!remote.contains(it.key()))
                mismatch(QStringLiteral("row %1 is only local").arg(it.key()));
            else if (remote.value(it.key()) != it.value())
                mismatch(QStringLiteral("row %1 differs from the backend").arg(it.key()));
        }
        for (auto it = remote.cbegin(); it != remote.cend(); ++it) {
            if (!local.contains(it.key()))
                mismatch(QStringLiteral("row %1 is missing locally").arg(it.key()));
        }
    }

    void checkAfterSignIn()
    {
        const QMap<QString, QJsonObject> local = localRows();
        QMap<QString, QJsonObject> remote;
        for (const QJsonObject &row : m_peer.rows(QStringLiteral("tasks")))
            remote.insert(row.value(QLatin1String("id")).toString(), comparable(row));
        if (local != remote)
            mismatch(QStringLiteral("after signing in again: %1 local rows, %2 on the backend").arg(local.size()).arg(remote.size()));
        if (m_db->queuedEntryCountSync().value_or(-1) != 0)
            mismatch(QStringLiteral("signing in again queued changes"));
    }

    QRandomGenerator m_random;
    int m_steps;
    Figures &m_figures;
    quint32 m_seed;
    ScopedManualClock m_scopedClock;
    ManualClock &m_clock = m_scopedClock.clock();
    QTemporaryDir m_dir;
    BackendPeer m_peer;
    std::unique_ptr<SyncDatabase> m_db;
    std::unique_ptr<BackendClient> m_client;
    std::map<QString, LocalTask> m_local;
    QStringList m_remoteIds;
    int m_nextRemote = 0;
};

TEST(SyncSoakTest, NothingIsLostUnderRandomChangesAndFaults)
{
    const int seeds = setting("VOSTREL_SOAK_SEEDS", 2);
    const int first = setting("VOSTREL_SOAK_FIRST_SEED", 1);
    const int steps = setting("VOSTREL_SOAK_STEPS", 80);
    Figures figures;
    for (int seed = first; seed < first + seeds; ++seed) {
        Soak(quint32(seed), steps, figures).run();
        if (::testing::Test::HasFatalFailure())
            break;
    }
    std::printf("soak: %d seeds from %d, %d steps each: %d local changes, %d remote changes, faults injected: "
                "%d server errors, %d hangs, %d dropped connections, %d refused rows; mismatches: %d\n",
                seeds, first, steps, figures.localChanges, figures.remoteChanges, figures.serverErrors, figures.hangs,
                figures.drops, figures.refusedRows, figures.mismatches);
    EXPECT_EQ(figures.mismatches, 0);
}

} // namespace
