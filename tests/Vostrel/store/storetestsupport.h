#pragma once

#include "Vostrel/store/batchsavemanager.h"
#include "platform/database.h"
#include "platform/rowcursor.h"

#include <QtCore/QMap>
#include <QtCore/QVariantMap>

#include <gtest/gtest.h>

namespace StoreTest {

// A saveable record with three saved properties; it forgets itself first thing on
// destruction, as every record does.
class FakeRecord : public Vostrel::BatchSaveable
{
public:
    FakeRecord(QString id, QString table, Vostrel::BatchSaveManager *manager)
        : m_id(std::move(id)), table(std::move(table)), m_manager(manager)
    {
    }
    ~FakeRecord() override
    {
        if (m_manager && forgetOnDestruction)
            m_manager->forget(this);
    }

    QString id() const override { return m_id; }
    QList<Vostrel::RowWrite> rowWrites(const Vostrel::ChangeSet &changed) const override
    {
        ++rowWritesCalls;
        lastChanged = changed;
        const QMap<QString, QVariantMap> columns{
            {QStringLiteral("title"), {{QStringLiteral("title"), title}}},
            {QStringLiteral("notes"), {{QStringLiteral("notes"), notes}}},
            {QStringLiteral("rank"), {{QStringLiteral("rank"), rank}}},
        };
        QList<Vostrel::RowWrite> writes{upsertRowWrite(table, m_id, columns, changed)};
        writes.append(extraWrites);
        return writes;
    }

    QString m_id;
    QString table;
    QString title = QStringLiteral("Title");
    QString notes = QStringLiteral("Notes");
    QVariant rank = QStringLiteral("m");
    QList<Vostrel::RowWrite> extraWrites;
    bool forgetOnDestruction = true;
    mutable int rowWritesCalls = 0;
    mutable Vostrel::ChangeSet lastChanged;

private:
    Vostrel::BatchSaveManager *m_manager;
};

// Every record table has the same columns; each insert is logged in `write_log` so tests
// see the order in which rows were written.
inline std::expected<void, Platform::DatabaseError> createTables(Platform::Database &database,
                                                                const QStringList &tables)
{
    return database.writeTransactionSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
        if (auto r = t.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS write_log (tbl TEXT, id TEXT)")); !r)
            return r;
        for (const QString &table : tables) {
            auto r = t.execute(QStringLiteral(
                "CREATE TABLE %1 (id TEXT PRIMARY KEY, title TEXT, notes TEXT, rank, \"order\" INTEGER);"
                "CREATE TRIGGER %1_log AFTER INSERT ON %1 BEGIN "
                "INSERT INTO write_log (tbl, id) VALUES ('%1', new.id); END;")
                                   .arg(table));
            if (!r)
                return r;
        }
        return {};
    });
}

inline QList<QVariantMap> rows(Platform::Database &database, const QString &sql)
{
    QList<QVariantMap> out;
    auto read = database.readSync([&](Platform::Transaction &t) {
        return t.query(sql, {}, [&](const Platform::RowCursor &row) {
            QVariantMap map;
            for (const QString &column : row.columnNames())
                map.insert(column, row.value(column));
            out.append(map);
        });
    });
    EXPECT_TRUE(read) << (read ? "" : read.error().message.toStdString());
    return out;
}

inline QStringList writeLog(Platform::Database &database)
{
    QStringList out;
    for (const QVariantMap &row : rows(database, QStringLiteral("SELECT tbl, id FROM write_log ORDER BY rowid")))
        out.append(row.value(QStringLiteral("tbl")).toString() + QLatin1Char(':') + row.value(QStringLiteral("id")).toString());
    return out;
}

} // namespace StoreTest
