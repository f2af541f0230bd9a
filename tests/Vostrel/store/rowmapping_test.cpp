#include "Vostrel/store/rowmapping.h"

#include "platform/try.h"

#include <gtest/gtest.h>

using Platform::RowCursor;
using Platform::RowError;

namespace {

struct Item
{
    QString id;
    qint64 count = 0;
    Platform::Date at;
};

std::expected<Item, RowError> readItem(const RowCursor &row)
{
    QString id = VTRY(row.getString(u"id"));
    const qint64 count = VTRY(row.getInt64(u"count"));
    const Platform::Date at = VTRY(row.getDate(u"at"));
    return Item{std::move(id), count, at};
}

RowCursor itemRow(QVariant id, QVariant count, QVariant at)
{
    return RowCursor({QStringLiteral("id"), QStringLiteral("count"), QStringLiteral("at")}, {id, count, at});
}

} // namespace

TEST(RowMappingTest, SkipsEachMalformedRowAndKeepsTheRest)
{
    const QString at = QStringLiteral("2026-01-01T00:00:00Z");
    const QList<RowCursor> rows{
        itemRow(QStringLiteral("a"), 1, at),
        itemRow(QVariant(), 2, at),                            // null id
        itemRow(QStringLiteral("c"), QStringLiteral("many"), at), // not a number
        itemRow(QStringLiteral("d"), 4, QStringLiteral("yesterday")),
        RowCursor({QStringLiteral("id")}, {QStringLiteral("e")}), // missing columns
        itemRow(QStringLiteral("f"), 6, at),
    };
    Vostrel::RowMappingReport report;
    const QList<Item> items = Vostrel::mapRows(rows, readItem, QStringLiteral("items"), &report);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).id, QStringLiteral("a"));
    EXPECT_EQ(items.at(1).id, QStringLiteral("f"));
    EXPECT_EQ(items.at(1).count, 6);

    QStringList columns;
    for (const RowError &error : report.skipped)
        columns.append(error.column);
    EXPECT_EQ(columns, (QStringList{QStringLiteral("id"), QStringLiteral("count"), QStringLiteral("at"),
                                    QStringLiteral("count")}));

    // Move-only values, as row readers of QObject records give them.
    const auto owned = Vostrel::mapRows(rows, [](const RowCursor &row) -> std::expected<std::unique_ptr<Item>, RowError> {
        auto item = readItem(row);
        if (!item)
            return std::unexpected(item.error());
        return std::make_unique<Item>(*item);
    });
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned.back()->id, QStringLiteral("f"));

    // Without a report it still maps; every bad row is only logged.
    EXPECT_EQ(Vostrel::mapRows(rows, readItem).size(), 2);
    EXPECT_TRUE(Vostrel::mapRows(QList<RowCursor>{}, readItem).isEmpty());
}

TEST(RowMappingTest, QueryRowsMapsLiveRowsAndFailsOnlyOnABadStatement)
{
    auto database = Platform::Database::open(QStringLiteral(":memory:"));
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("CREATE TABLE items (id TEXT, count, at TEXT);"
                                        "INSERT INTO items VALUES ('a', 1, '2026-01-01T00:00:00.5Z'),"
                                        " ('b', 'x', '2026-01-01T00:00:00Z'), ('c', 3, '2026-01-02T00:00:00Z')"));
    }));
    Vostrel::RowMappingReport report;
    QList<Item> items;
    ASSERT_TRUE((*database)->readSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
        auto mapped = Vostrel::queryRows(t, QStringLiteral("SELECT * FROM items WHERE count IS NOT ? ORDER BY id"),
                                         {QVariant()}, readItem, QStringLiteral("items"), &report);
        if (!mapped)
            return std::unexpected(mapped.error());
        items = *mapped;
        return {};
    }));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).id, QStringLiteral("a"));
    EXPECT_EQ(items.at(1).id, QStringLiteral("c"));
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_EQ(report.skipped.at(0).column, QStringLiteral("count"));

    auto failed = (*database)->readSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
        auto mapped = Vostrel::queryRows(t, QStringLiteral("SELECT * FROM nothing"), {}, readItem);
        if (!mapped)
            return std::unexpected(mapped.error());
        return {};
    });
    EXPECT_FALSE(failed);
}
