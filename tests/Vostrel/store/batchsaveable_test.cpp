#include "Vostrel/store/batchsaveable.h"

#include <gtest/gtest.h>

using Vostrel::BatchSaveable;
using Vostrel::ChangeSet;
using Vostrel::RowWrite;

namespace {

const QMap<QString, QVariantMap> kColumns{
    {QStringLiteral("title"), {{QStringLiteral("title"), QStringLiteral("Buy milk")}}},
    {QStringLiteral("due"), {{QStringLiteral("due_date"), QVariant()}, {QStringLiteral("due_all_day"), true}}},
    {QStringLiteral("rank"), {{QStringLiteral("rank"), QStringLiteral("m")}}},
};

QVariantMap allButId()
{
    return {{QStringLiteral("title"), QStringLiteral("Buy milk")},
            {QStringLiteral("due_date"), QVariant()},
            {QStringLiteral("due_all_day"), true},
            {QStringLiteral("rank"), QStringLiteral("m")}};
}

ChangeSet names(std::initializer_list<const char *> list)
{
    QSet<QString> set;
    for (const char *name : list)
        set.insert(QString::fromLatin1(name));
    return set;
}

} // namespace

TEST(UpsertRowWriteTest, ChangesHoldOnlyKnownChangedPropertiesElseEverything)
{
    const struct
    {
        const char *what;
        QMap<QString, QVariantMap> columns;
        ChangeSet changed;
        QVariantMap changes;
    } cases[] = {
        {"one property, several columns, nulls included", kColumns, names({"due"}),
         {{QStringLiteral("due_date"), QVariant()}, {QStringLiteral("due_all_day"), true}}},
        {"two properties", kColumns, names({"title", "rank"}),
         {{QStringLiteral("title"), QStringLiteral("Buy milk")}, {QStringLiteral("rank"), QStringLiteral("m")}}},
        {"a name without columns means everything", kColumns, names({"title", "updatedAt"}), allButId()},
        {"empty set changes nothing", kColumns, names({}), {}},
        {"no set means everything", kColumns, std::nullopt, allButId()},
        {"no columns at all", {}, names({"title"}), {}},
    };
    for (const auto &c : cases) {
        const RowWrite write = BatchSaveable::upsertRowWrite(QStringLiteral("tasks"), QStringLiteral("t-1"),
                                                             c.columns, c.changed);
        EXPECT_EQ(write.kind, RowWrite::Kind::Upsert) << c.what;
        EXPECT_EQ(write.table, QStringLiteral("tasks")) << c.what;
        EXPECT_EQ(write.id, QStringLiteral("t-1")) << c.what;
        EXPECT_EQ(write.changes, c.changes) << c.what;
        QVariantMap row;
        for (const QVariantMap &columns : c.columns)
            row.insert(columns);
        row.insert(QStringLiteral("id"), QStringLiteral("t-1"));
        EXPECT_EQ(write.row, row) << c.what;
        EXPECT_FALSE(write.changes.contains(QStringLiteral("id"))) << c.what;
    }
}
