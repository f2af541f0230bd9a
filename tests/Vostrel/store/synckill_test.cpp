// A writer killed with SIGKILL in the middle of its writes loses nothing it had committed:
// every committed row is there after reopening, together with its upload-queue entries.

#include "Vostrel/store/batchsavemanager.h"
#include "support/childtestenvironment.h"
#include "Vostrel/store/localschema.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace Platform;

namespace {

constexpr const char *childVariable = "VOSTREL_SYNCKILL_FOLDER";
constexpr int rowsPerTransaction = 50;

QString databasePath(const QString &folder)
{
    return folder + QStringLiteral("/vostrel.sqlite");
}

QString progressPath(const QString &folder)
{
    return folder + QStringLiteral("/committed");
}

// The child: writes transactions of 50 new tasks plus a change of an earlier one, forever, and
// appends the number of each transaction to the progress file once it has committed.
TEST(SyncKillChild, WritesUntilKilled)
{
    const QString folder = qEnvironmentVariable(childVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by SyncKillTest only";
    auto db = SyncDatabase::open(Vostrel::makeLocalSchema(), databasePath(folder));
    ASSERT_TRUE(db.has_value());
    QFile progress(progressPath(folder));
    ASSERT_TRUE(progress.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    for (int transaction = 0;; ++transaction) {
        QList<Vostrel::RowWrite> writes;
        for (int i = 0; i < rowsPerTransaction; ++i) {
            const QString id = QStringLiteral("t%1-%2").arg(transaction).arg(i);
            writes << Vostrel::RowWrite::upsert(QStringLiteral("tasks"), id, {},
                                                {{QStringLiteral("id"), id},
                                                 {QStringLiteral("title"), QStringLiteral("Task %1").arg(i)},
                                                 {QStringLiteral("workspace_id"), QStringLiteral("w")}});
        }
        if (transaction > 0)
            writes << Vostrel::RowWrite::update(QStringLiteral("tasks"), QStringLiteral("t%1-0").arg(transaction - 1),
                                                {{QStringLiteral("notes"), QStringLiteral("changed by %1").arg(transaction)}});
        auto done = (*db)->database().writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
            for (const auto &write : writes) {
                if (auto r = Vostrel::BatchSaveManager::execute(tx, write); !r)
                    return r;
            }
            return {};
        });
        ASSERT_TRUE(done.has_value());
        progress.write(QByteArray::number(transaction) + '\n');
    }
}

TEST(SyncKillTest, EveryCommittedChangeSurvivesWithItsQueueEntries)
{
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert(QString::fromLatin1(childVariable), folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SyncKillChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));

    const auto committed = [&] {
        QFile file(progressPath(folder.path()));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> lines = file.readAll().split('\n');
        int last = -1;
        for (const QByteArray &line : lines) {
            bool ok = false;
            const int number = line.toInt(&ok);
            if (ok)
                last = number;
        }
        return last;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return committed() >= 40; }, 60000)) << "the writer made no progress";
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const int last = committed();

    auto db = SyncDatabase::open(Vostrel::makeLocalSchema(), databasePath(folder.path()));
    ASSERT_TRUE(db.has_value()) << db.error().message.toStdString();
    auto integrity = (*db)->getAllRowsSync(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(integrity.has_value());
    EXPECT_EQ(integrity->first().columnNames().isEmpty() ? QString() : integrity->first().value(integrity->first().columnNames().first()).toString(), "ok");

    auto rows = (*db)->getAllRowsSync(QStringLiteral("SELECT count(*) AS n FROM tasks"));
    const qint64 rowCount = rows->first().value(u"n").toLongLong();
    // Whole transactions only: the one being written at the kill is there entirely or not at all.
    EXPECT_EQ(rowCount % rowsPerTransaction, 0);
    EXPECT_GE(rowCount, qint64(last + 1) * rowsPerTransaction);

    for (int transaction = 0; transaction <= last; ++transaction) {
        auto present = (*db)->getAllRowsSync(QStringLiteral("SELECT count(*) AS n FROM tasks WHERE id LIKE ?"),
                                             {QStringLiteral("t%1-%").arg(transaction)});
        ASSERT_EQ(present->first().value(u"n").toInt(), rowsPerTransaction) << "transaction " << transaction;
    }
    // One put per row, and a patch per committed change.
    auto puts = (*db)->getAllRowsSync(QStringLiteral("SELECT count(*) AS n FROM sync_crud WHERE op = 'PUT' AND tbl = 'tasks'"));
    EXPECT_EQ(puts->first().value(u"n").toLongLong(), rowCount);
    auto patches = (*db)->getAllRowsSync(QStringLiteral("SELECT count(*) AS n FROM sync_crud WHERE op = 'PATCH'"));
    EXPECT_EQ(patches->first().value(u"n").toLongLong(), rowCount / rowsPerTransaction - 1);
    auto lastPatch = (*db)->getAllRowsSync(QStringLiteral("SELECT notes FROM tasks WHERE id = ?"), {QStringLiteral("t%1-0").arg(last - 1)});
    ASSERT_EQ(lastPatch->size(), 1);
    EXPECT_EQ(lastPatch->first().value(u"notes").toString(), QStringLiteral("changed by %1").arg(last));

    // The queue comes out transaction by transaction, the first one whole.
    auto first = (*db)->nextCrudTransactionSync();
    ASSERT_TRUE(first.has_value() && first->has_value());
    EXPECT_EQ((**first).crud.size(), rowsPerTransaction);
}

} // namespace
