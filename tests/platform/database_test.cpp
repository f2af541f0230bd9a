#include "platform/database.h"
#include "platform/rowcursor.h"

#include "support/tempdir.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Platform::Database;
using Platform::DatabaseError;
using Platform::RowCursor;
using Platform::Transaction;

namespace {

using Result = std::expected<void, DatabaseError>;

const char *const kSchema = "CREATE TABLE items (id TEXT PRIMARY KEY, value);"
                            "CREATE TABLE audit (id TEXT);"
                            "CREATE TABLE other (id TEXT PRIMARY KEY);"
                            "CREATE TRIGGER items_audit AFTER INSERT ON items BEGIN "
                            "  INSERT INTO audit (id) VALUES (new.id); END;";

std::unique_ptr<Database> openWithSchema(const QString &path)
{
    auto database = Database::open(path);
    if (!database) {
        ADD_FAILURE() << database.error().message.toStdString();
        return nullptr;
    }
    auto created = (*database)->writeTransactionSync(
        [](Transaction &t) { return t.execute(QString::fromLatin1(kSchema)); });
    EXPECT_TRUE(created) << (created ? "" : created.error().message.toStdString());
    return std::move(*database);
}

Result insert(Transaction &t, const QString &id, const QVariant &value = QVariant())
{
    return t.execute(QStringLiteral("INSERT INTO items (id, value) VALUES (?, ?)"), {id, value});
}

QStringList ids(Database &database, const QString &table = QStringLiteral("items"))
{
    QStringList out;
    auto read = database.readSync([&](Transaction &t) {
        return t.query(QStringLiteral("SELECT id FROM %1 ORDER BY rowid").arg(table), {},
                       [&](const RowCursor &row) { out.append(row.getString(u"id").value_or(QStringLiteral("?"))); });
    });
    EXPECT_TRUE(read) << (read ? "" : read.error().message.toStdString());
    return out;
}

// Waits for a condition the event loop brings about; fails after a deadline instead of hanging.
bool spinUntil(const std::function<bool()> &condition, int deadlineMs = 5000)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(deadlineMs);
    while (!condition()) {
        if (!deadline.isActive())
            return false;
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

class DatabaseTest : public TempDirTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        database = openWithSchema(GetParam() ? path(QStringLiteral("store.sqlite")) : QStringLiteral(":memory:"));
        ASSERT_TRUE(database);
    }
    std::unique_ptr<Database> database;
};

class DatabaseFileTest : public TempDirTest
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(FileAndMemory, DatabaseTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "File" : "Memory"; });

TEST_P(DatabaseTest, BindsEachKindOfValueByType)
{
    struct Case
    {
        const char *id;
        QVariant value;
        const char *sqlType;
        QVariant readBack;
    };
    const Case cases[] = {
        {"null", QVariant(), "null", QVariant()},
        {"true", QVariant(true), "integer", QVariant(qint64(1))},
        {"false", QVariant(false), "integer", QVariant(qint64(0))},
        {"int", QVariant(42), "integer", QVariant(qint64(42))},
        {"int64", QVariant(qint64(9'007'199'254'740'993)), "integer", QVariant(qint64(9'007'199'254'740'993))},
        {"real", QVariant(2.5), "real", QVariant(2.5)},
        {"text", QVariant(QStringLiteral("žluťoučký / \"kůň\"")), "text", QVariant(QStringLiteral("žluťoučký / \"kůň\""))},
        {"emptyText", QVariant(QString()), "text", QVariant(QString())},
        {"blob", QVariant(QByteArray("\x00\x01\xff", 3)), "blob", QVariant(QByteArray("\x00\x01\xff", 3))},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(database->writeTransactionSync(
            [&](Transaction &t) { return insert(t, QString::fromLatin1(c.id), c.value); }))
            << c.id;
    }
    for (const Case &c : cases) {
        QString type;
        QVariant value;
        ASSERT_TRUE(database->readSync([&](Transaction &t) {
            return t.query(QStringLiteral("SELECT typeof(value) AS type, value FROM items WHERE id = ?"),
                           {QString::fromLatin1(c.id)}, [&](const RowCursor &row) {
                               type = row.value(u"type").toString();
                               value = row.value(u"value");
                           });
        }));
        EXPECT_EQ(type, QString::fromLatin1(c.sqlType)) << c.id;
        EXPECT_EQ(value, c.readBack) << c.id;
    }
}

TEST_P(DatabaseTest, RefusesWrongParameterCountsAndSeveralStatementsWithParameters)
{
    const struct
    {
        const char *sql;
        QVariantList params;
    } cases[] = {
        {"INSERT INTO items (id, value) VALUES (?, ?)", {QStringLiteral("a")}},
        {"INSERT INTO items (id) VALUES (?)", {QStringLiteral("a"), 1}},
        {"INSERT INTO items (id) VALUES (?); INSERT INTO items (id) VALUES (?)", {QStringLiteral("a")}},
        {"INSERT INTO nowhere (id) VALUES (?)", {QStringLiteral("a")}},
        {"NOT SQL AT ALL", {}},
    };
    for (const auto &c : cases) {
        auto result = database->writeTransactionSync(
            [&](Transaction &t) { return t.execute(QString::fromLatin1(c.sql), c.params); });
        ASSERT_FALSE(result) << c.sql;
        EXPECT_FALSE(result.error().message.isEmpty()) << c.sql;
    }
    EXPECT_TRUE(ids(*database).isEmpty());
}

TEST_P(DatabaseTest, RunsSeveralStatementsWithoutParameters)
{
    ASSERT_TRUE(database->writeTransactionSync([](Transaction &t) {
        return t.execute(QStringLiteral("INSERT INTO other (id) VALUES ('a'); -- comment\n"
                                        "INSERT INTO other (id) VALUES ('b');"));
    }));
    EXPECT_EQ(ids(*database, QStringLiteral("other")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_P(DatabaseTest, FailingBodyOrStatementRollsBackTheWholeTransaction)
{
    // A body that reports its own error after writing.
    auto ownError = database->writeTransactionSync([](Transaction &t) -> Result {
        if (auto r = insert(t, QStringLiteral("a")); !r)
            return r;
        return std::unexpected(DatabaseError{0, QStringLiteral("changed my mind")});
    });
    ASSERT_FALSE(ownError);
    EXPECT_EQ(ownError.error().message, QStringLiteral("changed my mind"));

    // A statement that fails after others succeeded.
    auto duplicate = database->writeTransactionSync([](Transaction &t) -> Result {
        if (auto r = insert(t, QStringLiteral("b")); !r)
            return r;
        return insert(t, QStringLiteral("b"));
    });
    ASSERT_FALSE(duplicate);
    EXPECT_NE(duplicate.error().code, 0);
    EXPECT_TRUE(duplicate.error().message.contains(QStringLiteral("INSERT INTO items")));

    EXPECT_TRUE(ids(*database).isEmpty());
    EXPECT_TRUE(ids(*database, QStringLiteral("audit")).isEmpty());

    // The connection is usable again afterwards.
    ASSERT_TRUE(database->writeTransactionSync([](Transaction &t) { return insert(t, QStringLiteral("c")); }));
    EXPECT_EQ(ids(*database), QStringList{QStringLiteral("c")});
}

TEST_P(DatabaseTest, QueryInt64TellsRowFromNoRow)
{
    ASSERT_TRUE(database->writeTransactionSync([](Transaction &t) { return insert(t, QStringLiteral("a"), 7); }));
    std::optional<qint64> present, absent, null;
    ASSERT_TRUE(database->readSync([&](Transaction &t) -> Result {
        present = *t.queryInt64(QStringLiteral("SELECT value FROM items WHERE id = ?"), {QStringLiteral("a")});
        absent = *t.queryInt64(QStringLiteral("SELECT value FROM items WHERE id = ?"), {QStringLiteral("b")});
        null = *t.queryInt64(QStringLiteral("SELECT NULL"));
        return {};
    }));
    EXPECT_EQ(present, 7);
    EXPECT_EQ(absent, std::nullopt);
    EXPECT_EQ(null, std::nullopt);
}

TEST_P(DatabaseTest, AsyncJobsRunInOrderAndReportLaterOnTheContextThread)
{
    QObject context;
    QStringList finished;
    for (const QString &id : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        database->writeTransaction([id](Transaction &t) { return insert(t, id); }, &context,
                                   [&finished, id, &context](Result r) {
                                       EXPECT_TRUE(r);
                                       EXPECT_EQ(QThread::currentThread(), context.thread());
                                       finished.append(id);
                                   });
    }
    bool readDone = false;
    QStringList seenByRead;
    database->read(
        [&seenByRead](Transaction &t) {
            return t.query(QStringLiteral("SELECT id FROM items ORDER BY rowid"), {},
                           [&](const RowCursor &row) { seenByRead.append(*row.getString(u"id")); });
        },
        &context, [&](Result r) {
            EXPECT_TRUE(r);
            readDone = true;
        });
    // Never called back from inside the submitting call, even when the job is long done.
    database->waitForIdle();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(readDone);

    ASSERT_TRUE(spinUntil([&] { return readDone; }));
    EXPECT_EQ(finished, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(seenByRead, finished);
}

TEST_P(DatabaseTest, AsyncFailureIsReportedAndRolledBack)
{
    QObject context;
    std::optional<Result> outcome;
    database->writeTransaction(
        [](Transaction &t) -> Result {
            if (auto r = insert(t, QStringLiteral("a")); !r)
                return r;
            return t.execute(QStringLiteral("UPDATE missing SET x = 1"));
        },
        &context, [&](Result r) { outcome = r; });
    ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }));
    ASSERT_FALSE(*outcome);
    EXPECT_TRUE(outcome->error().message.contains(QStringLiteral("missing")));
    EXPECT_TRUE(ids(*database).isEmpty());
}

TEST_P(DatabaseTest, DoneIsDroppedWhenTheContextIsGone)
{
    auto context = std::make_unique<QObject>();
    int called = 0;
    database->writeTransaction([](Transaction &t) { return insert(t, QStringLiteral("a")); }, context.get(),
                               [&](Result) { ++called; });
    QObject survivor;
    bool survivorCalled = false;
    database->writeTransaction([](Transaction &t) { return insert(t, QStringLiteral("b")); }, &survivor,
                               [&](Result) { survivorCalled = true; });
    context.reset();
    ASSERT_TRUE(spinUntil([&] { return survivorCalled; }));
    EXPECT_EQ(called, 0);
    // The write itself still happened.
    EXPECT_EQ(ids(*database), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_P(DatabaseTest, SyncWriteWaitsForEarlierAsyncJobs)
{
    QObject context;
    for (int i = 0; i < 20; ++i) {
        database->writeTransaction([i](Transaction &t) { return insert(t, QString::number(i)); }, &context,
                                   [](Result) {});
    }
    std::optional<qint64> countSeen;
    ASSERT_TRUE(database->writeTransactionSync([&](Transaction &t) -> Result {
        auto count = t.queryInt64(QStringLiteral("SELECT count(*) FROM items"));
        if (!count)
            return std::unexpected(count.error());
        countSeen = *count;
        return {};
    }));
    EXPECT_EQ(countSeen, 20);
}

TEST_P(DatabaseTest, CommittedNamesTheTouchedTablesOnce)
{
    ASSERT_TRUE(database->writeTransactionSync([](Transaction &t) {
        return t.execute(QStringLiteral("INSERT INTO other (id) VALUES ('x'), ('y')"));
    }));
    QCoreApplication::sendPostedEvents(); // the announcement of that set-up write
    QSignalSpy spy(database.get(), &Database::committed);
    ASSERT_TRUE(database->writeTransactionSync([](Transaction &t) -> Result {
        if (auto r = insert(t, QStringLiteral("a")); !r) // the trigger also writes "audit"
            return r;
        if (auto r = t.execute(QStringLiteral("UPDATE items SET value = 1 WHERE id = 'a'")); !r)
            return r;
        return t.execute(QStringLiteral("DELETE FROM other")); // no WHERE: the truncating path
    }));
    // Neither a read nor a failed write announce anything.
    ASSERT_TRUE(database->readSync([](Transaction &t) { return t.execute(QStringLiteral("SELECT * FROM items")); }));
    ASSERT_FALSE(database->writeTransactionSync([](Transaction &t) { return insert(t, QStringLiteral("a")); }));

    ASSERT_TRUE(spinUntil([&] { return spy.count() >= 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    QStringList tables = spy.at(0).at(0).toStringList();
    tables.sort();
    EXPECT_EQ(tables, (QStringList{QStringLiteral("audit"), QStringLiteral("items"), QStringLiteral("other")}));
}

TEST_F(DatabaseFileTest, FileDatabaseUsesWriteAheadLogAndReadOnlyReads)
{
    auto database = openWithSchema(path(QStringLiteral("wal.sqlite")));
    ASSERT_TRUE(database);
    QString mode;
    ASSERT_TRUE(database->readSync([&](Transaction &t) {
        return t.query(QStringLiteral("PRAGMA journal_mode"), {},
                       [&](const RowCursor &row) { mode = row.value(u"journal_mode").toString(); });
    }));
    EXPECT_EQ(mode, QStringLiteral("wal"));

    auto writeInRead = database->readSync([](Transaction &t) { return insert(t, QStringLiteral("a")); });
    EXPECT_FALSE(writeInRead);
    EXPECT_TRUE(ids(*database).isEmpty());
}

TEST_F(DatabaseFileTest, DataSurvivesReopeningTheFile)
{
    const QString file = path(QStringLiteral("reopen.sqlite"));
    {
        auto database = openWithSchema(file);
        ASSERT_TRUE(database);
        QObject context;
        database->writeTransaction([](Transaction &t) { return insert(t, QStringLiteral("kept")); }, &context,
                                   [](Result) {});
        // Destroying the database finishes the queued write first.
    }
    auto reopened = Database::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(ids(**reopened), QStringList{QStringLiteral("kept")});
}

TEST(DatabaseOpenTest, RefusesPathsThatCannotBeOpened)
{
    for (const QString &path : {QString(), QStringLiteral("/nonexistent-folder-vostrel/x/store.sqlite")}) {
        auto database = Database::open(path);
        ASSERT_FALSE(database) << path.toStdString();
        EXPECT_NE(database.error().code, 0);
        EXPECT_FALSE(database.error().message.isEmpty());
    }
}
