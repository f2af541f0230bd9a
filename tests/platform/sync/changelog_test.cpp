// A transaction that logs its changes itself must leave exactly what the upload queue's triggers
// leave: the same rows, the same entries (operation, table, id, JSON text byte for byte), the same
// statements failing. Two stores take the same statements, one logging, one through triggers.

#include "platform/sync/syncdatabase.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace Platform;

namespace {

SyncSchema logSchema()
{
    SyncTableOptions skipEmpty;
    skipEmpty.ignoreEmptyUpdates = true;
    SyncTableOptions insertOnly;
    insertOnly.insertOnly = true;
    SyncTableOptions localOnly;
    localOnly.localOnly = true;
    return SyncSchema({
        SyncTable{QStringLiteral("tasks"),
                  {SyncColumn::text(QStringLiteral("title")), SyncColumn::integer(QStringLiteral("priority")),
                   SyncColumn::real(QStringLiteral("duration")), SyncColumn::text(QStringLiteral("notes"))},
                  {},
                  {}},
        SyncTable{QStringLiteral("tags"), {SyncColumn::text(QStringLiteral("name")), SyncColumn::integer(QStringLiteral("rank"))}, {}, skipEmpty},
        SyncTable{QStringLiteral("events"), {SyncColumn::text(QStringLiteral("payload"))}, {}, insertOnly},
        SyncTable{QStringLiteral("drafts"), {SyncColumn::text(QStringLiteral("body"))}, {}, localOnly},
    });
}

const QStringList columnsOf(const QString &table)
{
    if (table == QLatin1String("tasks"))
        return {QStringLiteral("title"), QStringLiteral("priority"), QStringLiteral("duration"), QStringLiteral("notes")};
    if (table == QLatin1String("tags"))
        return {QStringLiteral("name"), QStringLiteral("rank")};
    if (table == QLatin1String("events"))
        return {QStringLiteral("payload")};
    return {QStringLiteral("body")};
}

struct Statement
{
    QString sql;
    QVariantList params;
    QString table;       // for the hint
    QStringList columns; // the columns it sets; empty: no hint
};

// Values of every storage class, with the ones a JSON entry cannot hold now and then.
class Values
{
public:
    explicit Values(std::mt19937 &random) : m_random(random) {}

    QVariant any()
    {
        switch (pick(12)) {
        case 0:
            return QVariant();
        case 1:
            return pick(4);
        case 2:
            return double(pick(4)); // equal to an integer already there
        case 3:
            return 0.1 * pick(50) - 2;
        case 4:
            return QStringLiteral("say \"hi\"\\ now");
        case 5:
            return QStringLiteral("line\nbreak\ttab\x01");
        case 6:
            return QStringLiteral("Grüße ✓");
        case 7:
            return QString::number(pick(4)); // text that looks like a number
        case 8:
            return QString();
        case 9:
            return pick(8) == 0 ? QVariant(QByteArray("\x00\x01", 2)) : QVariant(QStringLiteral("plain"));
        case 10:
            return pick(8) == 0 ? QVariant(std::numeric_limits<double>::infinity()) : QVariant(1e300);
        default:
            return QStringLiteral("t%1").arg(pick(3));
        }
    }
    QString id() { return QStringLiteral("r%1").arg(pick(6)); }
    int pick(int count) { return int(m_random() % unsigned(count)); }

private:
    std::mt19937 &m_random;
};

QString quotedName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

Statement randomStatement(Values &values)
{
    static const QStringList tables{QStringLiteral("tasks"), QStringLiteral("tags"), QStringLiteral("events"),
                                    QStringLiteral("drafts")};
    const QString table = tables.at(values.pick(10) < 4 ? 0 : values.pick(4));
    const QStringList columns = columnsOf(table);
    switch (values.pick(5)) {
    case 0: { // insert, sometimes of an id that is taken
        QStringList names{QStringLiteral("id")};
        QVariantList params{values.id()};
        for (const QString &column : columns) {
            if (values.pick(3) > 0) {
                names << quotedName(column);
                params << values.any();
            }
        }
        return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                params, table, {}};
    }
    case 1: { // delete
        return {QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {values.id()}, table, {}};
    }
    case 2: { // a new id, maybe taken, with a column
        const QString column = columns.at(values.pick(int(columns.size())));
        return {QStringLiteral("UPDATE %1 SET \"id\" = ?, %2 = ? WHERE id = ?").arg(table, quotedName(column)),
                {values.id(), values.any(), values.id()},
                table,
                {QStringLiteral("id"), column}};
    }
    default: { // one row's columns, as a flush sets them (sorted names), told or not
        QStringList set;
        for (const QString &column : columns) {
            if (values.pick(2) == 0)
                set << column;
        }
        if (set.isEmpty())
            set << columns.first();
        set.sort();
        QStringList assignments;
        QVariantList params;
        for (const QString &column : set) {
            assignments << quotedName(column) + QStringLiteral(" = ?");
            params << values.any();
        }
        params << values.id();
        return {QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, assignments.join(QStringLiteral(", "))), params,
                table, values.pick(4) == 0 ? QStringList() : set};
    }
    }
}

class ChangeLogTest : public ::testing::Test
{
protected:
    std::unique_ptr<SyncDatabase> openStore(const QString &name, const QStringList &initial = {})
    {
        auto opened = SyncDatabase::open(logSchema(), m_dir.filePath(name), initial);
        EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().message.toStdString());
        return opened ? std::move(*opened) : nullptr;
    }

    // Runs `statements` in one transaction; each one's outcome in order.
    static QList<bool> run(SyncDatabase &store, const QList<Statement> &statements, bool logged, bool *loggedStarted = nullptr)
    {
        QList<bool> outcomes;
        auto done = store.database().writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
            if (logged) {
                auto started = tx.beginLoggedChanges();
                if (!started)
                    return std::unexpected(started.error());
                if (loggedStarted)
                    *loggedStarted = *started;
            }
            for (const Statement &statement : statements) {
                if (logged && !statement.columns.isEmpty())
                    tx.setUpdatedColumns(statement.table, statement.columns);
                outcomes << bool(tx.execute(statement.sql, statement.params));
            }
            return {};
        });
        EXPECT_TRUE(done.has_value()) << (done ? "" : done.error().message.toStdString());
        return outcomes;
    }

    // Every table and the queue, each value with its storage class.
    static QStringList contents(SyncDatabase &store)
    {
        QStringList out;
        const QStringList queries{
            QStringLiteral("SELECT 'q' AS c0, quote(tx_id) AS c1, quote(op) AS c2, quote(tbl) AS c3, quote(row_id) AS c4, "
                           "quote(data) AS c5 FROM sync_crud ORDER BY id"),
            QStringLiteral("SELECT 'tasks' AS c0, quote(id) AS c1, quote(title) AS c2, quote(priority) AS c3, "
                           "quote(duration) AS c4, quote(notes) AS c5 FROM tasks ORDER BY id"),
            QStringLiteral("SELECT 'tags' AS c0, quote(id) AS c1, quote(name) AS c2, quote(rank) AS c3 FROM tags ORDER BY id"),
            QStringLiteral("SELECT 'events' AS c0, quote(id) AS c1, quote(payload) AS c2 FROM events ORDER BY id"),
            QStringLiteral("SELECT 'drafts' AS c0, quote(id) AS c1, quote(body) AS c2 FROM drafts ORDER BY id"),
        };
        for (const QString &sql : queries) {
            auto rows = store.getAllRowsSync(sql);
            EXPECT_TRUE(rows.has_value());
            if (!rows)
                continue;
            for (const RowCursor &row : *rows) {
                QStringList values;
                for (const QString &column : row.columnNames())
                    values << row.value(column).toString();
                out << values.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ChangeLogTest, LoggedTransactionsLeaveWhatTheTriggersLeave)
{
    const int seeds = qEnvironmentVariableIsSet("VOSTREL_SOAK_SEEDS") ? qEnvironmentVariableIntValue("VOSTREL_SOAK_SEEDS") : 3;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        auto logging = openStore(QStringLiteral("logging%1.sqlite").arg(seed));
        auto triggered = openStore(QStringLiteral("triggered%1.sqlite").arg(seed));
        ASSERT_TRUE(logging && triggered);
        std::mt19937 random{unsigned(seed)};
        Values values(random);
        int failures = 0;
        QSet<QString> kinds;
        for (int transaction = 0; transaction < 12; ++transaction) {
            // Some transactions hold more entries than the log keeps back before storing a batch.
            QList<Statement> statements;
            for (int i = 0, count = transaction % 5 == 2 ? 700 : 25; i < count; ++i)
                statements << randomStatement(values);
            // Now and then the logging store writes through its triggers, which must be back on.
            const bool logged = transaction % 4 != 3;
            bool started = false;
            const QList<bool> viaLog = run(*logging, statements, logged, &started);
            const QList<bool> viaTriggers = run(*triggered, statements, false);
            EXPECT_EQ(started, logged);
            ASSERT_EQ(viaLog.size(), statements.size());
            for (qsizetype i = 0; i < statements.size(); ++i) {
                EXPECT_EQ(viaLog.at(i), viaTriggers.at(i))
                    << statements.at(i).sql.toStdString() << " " << QVariant(statements.at(i).params).toStringList().join(u',').toStdString();
                failures += viaTriggers.at(i) ? 0 : 1;
            }
            const QStringList expected = contents(*triggered);
            ASSERT_EQ(contents(*logging).join(u'\n').toStdString(), expected.join(u'\n').toStdString())
                << "after transaction " << transaction;
            for (const QString &entry : expected.filter(QRegularExpression(QStringLiteral("^q\\|"))))
                kinds.insert(entry.section(u'|', 2, 3));
        }
        // The statements covered what matters: failures and every kind of entry of every table.
        EXPECT_GT(failures, 10);
        for (const char *kind : {"'PUT'|'tasks'", "'PATCH'|'tasks'", "'DELETE'|'tasks'", "'PATCH'|'tags'", "'PUT'|'events'"})
            EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;
    }
}

TEST_F(ChangeLogTest, EntriesCarryOnlyChangedColumnsInColumnOrder)
{
    auto store = openStore(QStringLiteral("order.sqlite"));
    ASSERT_TRUE(store);
    run(*store, {{QStringLiteral("INSERT INTO tasks (id, title, priority, duration) VALUES ('a', 'x', 2, 1.5)"), {}, {}, {}},
                 {QStringLiteral("INSERT INTO tags (id, name, rank) VALUES ('g', 'n', 1)"), {}, {}, {}}},
        false);
    ASSERT_TRUE(store->database().writeTransactionSync([](Transaction &t) { return t.execute(QStringLiteral("DELETE FROM sync_crud")); }));

    const QList<Statement> statements{
        // Told in another order than the columns': the entry keeps the columns' order.
        {QStringLiteral("UPDATE tasks SET notes = ?, title = ?, priority = ? WHERE id = ?"),
         {QStringLiteral("n"), QStringLiteral("y"), 2.0, QStringLiteral("a")},
         QStringLiteral("tasks"),
         {QStringLiteral("notes"), QStringLiteral("title"), QStringLiteral("priority")}},
        // Nothing changes: an empty patch, except where empty updates are skipped.
        {QStringLiteral("UPDATE tasks SET duration = ? WHERE id = ?"), {1.5, QStringLiteral("a")}, QStringLiteral("tasks"), {QStringLiteral("duration")}},
        {QStringLiteral("UPDATE tags SET rank = ? WHERE id = ?"), {1, QStringLiteral("g")}, QStringLiteral("tags"), {QStringLiteral("rank")}},
        // A BLOB has no JSON form: the statement fails and the row keeps its title.
        {QStringLiteral("UPDATE tasks SET title = ? WHERE id = ?"), {QByteArray("\x01", 1), QStringLiteral("a")}, QStringLiteral("tasks"), {QStringLiteral("title")}},
        {QStringLiteral("DELETE FROM tags WHERE id = ?"), {QStringLiteral("g")}, {}, {}},
    };
    EXPECT_EQ(run(*store, statements, true), (QList<bool>{true, true, true, false, true}));
    const QStringList queue = contents(*store).filter(QRegularExpression(QStringLiteral("^q\\|")));
    EXPECT_EQ(queue,
              (QStringList{QStringLiteral("q|3|'PATCH'|'tasks'|'a'|'{\"title\":\"y\",\"notes\":\"n\"}'"),
                           QStringLiteral("q|3|'PATCH'|'tasks'|'a'|'{}'"),
                           QStringLiteral("q|3|'DELETE'|'tags'|'g'|NULL")}));
    EXPECT_TRUE(contents(*store).contains(QStringLiteral("tasks|'a'|'y'|2|1.5|'n'")));
}

TEST_F(ChangeLogTest, ADatabaseWithTriggersOfItsOwnKeepsThemAll)
{
    auto store = openStore(QStringLiteral("own.sqlite"),
                           {QStringLiteral("CREATE TRIGGER IF NOT EXISTS copy_title AFTER UPDATE ON tasks BEGIN "
                                           "INSERT OR REPLACE INTO drafts (id, body) VALUES (NEW.id, NEW.title); END")});
    ASSERT_TRUE(store);
    bool started = true;
    run(*store,
        {{QStringLiteral("INSERT INTO tasks (id, title) VALUES ('a', 'x')"), {}, {}, {}},
         {QStringLiteral("UPDATE tasks SET title = ? WHERE id = ?"), {QStringLiteral("y"), QStringLiteral("a")}, QStringLiteral("tasks"), {QStringLiteral("title")}}},
        true, &started);
    EXPECT_FALSE(started);
    const QStringList rows = contents(*store);
    EXPECT_TRUE(rows.contains(QStringLiteral("drafts|'a'|'y'")));
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^q\\|"))).size(), 2);
}
