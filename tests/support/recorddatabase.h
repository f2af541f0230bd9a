#pragma once

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/localschema.h"
#include "platform/database.h"
#include "platform/rowcursor.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// An in-memory database with the tables a record test needs, for round trips of row writes
// through real SQLite.
class RecordTestDatabase
{
public:
    explicit RecordTestDatabase(const QStringList &schema)
    {
        auto opened = Platform::Database::open(QStringLiteral(":memory:"));
        EXPECT_TRUE(opened.has_value());
        db = std::move(*opened);
        for (const QString &sql : schema)
            execute(sql);
    }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        auto done = db->writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql, params); });
        EXPECT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    // Runs the writes as the batch save manager does, in one transaction.
    void apply(const QList<Vostrel::RowWrite> &writes)
    {
        auto done = db->writeTransactionSync(
            [&writes](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
                for (const Vostrel::RowWrite &write : writes) {
                    if (auto r = Vostrel::BatchSaveManager::execute(t, write); !r)
                        return r;
                }
                return {};
            });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    QList<Platform::RowCursor> rows(const QString &sql, const QVariantList &params = {})
    {
        QList<Platform::RowCursor> out;
        auto done = db->readSync([&](Platform::Transaction &t) {
            return t.query(sql, params, [&out](const Platform::RowCursor &row) { out.append(row.detached()); });
        });
        EXPECT_TRUE(done.has_value());
        return out;
    }

    std::unique_ptr<Platform::Database> db;
};

// The fields queued for `record` in the shared batch save manager; nullopt when none is queued.
inline std::optional<Vostrel::ChangeSet> queuedFields(const Vostrel::BatchSaveable *record)
{
    for (const Vostrel::PendingSave &pending : Vostrel::BatchSaveManager::shared().pendingSaves()) {
        if (pending.object == record)
            return pending.fields;
    }
    return std::nullopt;
}

// A row of `values` with `overrides` applied; an override of the text "<absent>", and every
// column named in `without`, removes that column so readers can be tested on missing columns.
inline Platform::RowCursor rowWith(QVariantMap values, const QVariantMap &overrides,
                                   const QStringList &without = {})
{
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString && it.value().toString() == u"<absent>")
            values.remove(it.key());
        else
            values.insert(it.key(), it.value());
    }
    for (const QString &column : without)
        values.remove(column);
    return Platform::RowCursor(values.keys(), values.values());
}

// Plain tables of the local schema (no sync triggers) behind the shared batch save manager for
// the fixture's lifetime, so that flushed saves are written instead of waiting for a database.
class SavingTestDatabase
{
public:
    explicit SavingTestDatabase(const QStringList &tables)
        : m_database([&tables] {
              const Platform::SyncSchema schema = Vostrel::makeLocalSchema();
              QStringList statements;
              for (const QString &name : tables) {
                  const auto *table = schema.table(name);
                  EXPECT_TRUE(table) << name.toStdString();
                  if (!table)
                      continue;
                  QStringList columns{QStringLiteral("id TEXT PRIMARY KEY")};
                  for (const auto &column : table->columns)
                      columns << column.name;
                  statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(u", "));
              }
              return statements;
          }())
    {
        Vostrel::BatchSaveManager::shared().setDatabase(m_database.db.get());
    }
    ~SavingTestDatabase()
    {
        Vostrel::BatchSaveManager::shared().flush();
        Vostrel::BatchSaveManager::shared().setDatabase(nullptr);
    }
    RecordTestDatabase &database() { return m_database; }

private:
    RecordTestDatabase m_database;
};
