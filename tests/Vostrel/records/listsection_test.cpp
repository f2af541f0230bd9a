#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"

#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Platform::Date;
using Vostrel::BatchSaveManager;
using Vostrel::List;
using Vostrel::ListSection;

namespace {

const Date now = Date::fromMicrosecondsSinceEpoch(1'767'225'600'000'000);

QSet<QString> queued(const ListSection &section)
{
    for (const Vostrel::PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
        if (pending.object == &section)
            return pending.fields.value_or(QSet<QString>{QStringLiteral("<all>")});
    }
    return {QStringLiteral("<none>")};
}

QJsonObject sectionJson()
{
    return {{QStringLiteral("id"), QStringLiteral("s")},
            {QStringLiteral("listId"), QStringLiteral("l")},
            {QStringLiteral("workspaceId"), QStringLiteral("w")},
            {QStringLiteral("title"), QStringLiteral("Now")},
            {QStringLiteral("rank"), QStringLiteral("abc")}};
}

} // namespace

class ListSectionRecord : public ::testing::Test
{
protected:
    void SetUp() override { BatchSaveManager::shared().flush(); }
    void TearDown() override { BatchSaveManager::shared().flush(); }

    Platform::ScopedManualClock clock{now};
};

TEST_F(ListSectionRecord, NewSectionTakesItsListAndTheRankOfNow)
{
    List list({.id = QStringLiteral("l"), .workspaceId = QStringLiteral("w")});
    ListSection section(list, QStringLiteral("Backlog"));
    EXPECT_EQ(section.id().size(), 36);
    EXPECT_EQ(section.listId(), QStringLiteral("l"));
    EXPECT_EQ(section.workspaceId(), QStringLiteral("w"));
    EXPECT_EQ(section.title(), QStringLiteral("Backlog"));
    EXPECT_EQ(section.rank().left(12), Vostrel::generateRank(now).left(12));
    EXPECT_EQ(section.deletedAt(), std::nullopt);
    EXPECT_TRUE(section.autoSaveEnabled());
    EXPECT_EQ(queued(section), QSet<QString>{QStringLiteral("<none>")});
    EXPECT_NE(ListSection(list, {}).id(), section.id());
}

TEST_F(ListSectionRecord, ChangesQueueTheirFieldOnce)
{
    List list;
    ListSection section(list, QStringLiteral("Backlog"));
    QSignalSpy titles(&section, &ListSection::titleChanged);
    section.setTitle(QStringLiteral("Backlog"));
    EXPECT_EQ(titles.count(), 0);
    EXPECT_EQ(queued(section), QSet<QString>{QStringLiteral("<none>")}) << "renaming to the same title";

    section.setTitle(QStringLiteral("Icebox"));
    section.setRank(QStringLiteral("zzz"));
    section.setDeletedAt(now);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(queued(section), (QSet<QString>{QStringLiteral("title"), QStringLiteral("rank"), QStringLiteral("deletedAt")}));

    ListSection quiet(list, QStringLiteral("q"));
    quiet.setAutoSaveEnabled(false);
    quiet.setTitle(QStringLiteral("r"));
    EXPECT_EQ(queued(quiet), QSet<QString>{QStringLiteral("<none>")});
}

TEST_F(ListSectionRecord, RowWritesNameTheChangedColumns)
{
    auto section = ListSection::fromJson(sectionJson(), Platform::JsonCoder::row());
    ASSERT_TRUE(section.has_value());
    struct Case
    {
        const char *name;
        Vostrel::ChangeSet changed;
        QStringList columns;
    };
    const QStringList all = {QStringLiteral("deleted_at"), QStringLiteral("list_id"), QStringLiteral("rank"),
                             QStringLiteral("title"), QStringLiteral("workspace_id")};
    const Case cases[] = {
        {"title and rank", QSet<QString>{QStringLiteral("title"), QStringLiteral("rank")},
         {QStringLiteral("rank"), QStringLiteral("title")}},
        {"empty", QSet<QString>{}, {}},
        {"everything", std::nullopt, all},
        {"unknown name", QSet<QString>{QStringLiteral("sections")}, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto writes = (*section)->rowWrites(c.changed);
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(writes.first().table, QStringLiteral("list_sections"));
        EXPECT_EQ(writes.first().id, QStringLiteral("s"));
        EXPECT_EQ(writes.first().changes.keys(), c.columns);
        EXPECT_EQ(writes.first().row.value(QStringLiteral("id")), QStringLiteral("s"));
        EXPECT_TRUE(writes.first().row.value(QStringLiteral("deleted_at")).isNull());
    }
    (*section)->setDeletedAt(now);
    EXPECT_EQ((*section)->columnValues().value(QStringLiteral("deletedAt")).value(QStringLiteral("deleted_at")),
              QStringLiteral("2026-01-01T00:00:00.000Z"));
}

TEST_F(ListSectionRecord, DecodesTheQuerysSectionObjects)
{
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> edit;
        bool decodes;
    };
    const Case cases[] = {
        {"complete", [](QJsonObject &) {}, true},
        {"no workspaceId", [](QJsonObject &o) { o.remove(QStringLiteral("workspaceId")); }, true},
        {"null workspaceId", [](QJsonObject &o) { o.insert(QStringLiteral("workspaceId"), QJsonValue::Null); }, true},
        {"extra member", [](QJsonObject &o) { o.insert(QStringLiteral("deletedAt"), QStringLiteral("x")); }, true},
        {"no rank", [](QJsonObject &o) { o.remove(QStringLiteral("rank")); }, false},
        {"null title", [](QJsonObject &o) { o.insert(QStringLiteral("title"), QJsonValue::Null); }, false},
        {"no id", [](QJsonObject &o) { o.remove(QStringLiteral("id")); }, false},
        {"no listId", [](QJsonObject &o) { o.remove(QStringLiteral("listId")); }, false},
        {"numeric rank", [](QJsonObject &o) { o.insert(QStringLiteral("rank"), 4); }, false},
        {"numeric workspaceId", [](QJsonObject &o) { o.insert(QStringLiteral("workspaceId"), 4); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = sectionJson();
        c.edit(json);
        auto section = ListSection::fromJson(json, Platform::JsonCoder::row());
        ASSERT_EQ(section.has_value(), c.decodes);
        if (!c.decodes)
            continue;
        EXPECT_EQ((*section)->id(), QStringLiteral("s"));
        EXPECT_EQ((*section)->listId(), QStringLiteral("l"));
        EXPECT_EQ((*section)->title(), QStringLiteral("Now"));
        EXPECT_EQ((*section)->rank(), QStringLiteral("abc"));
        EXPECT_EQ((*section)->deletedAt(), std::nullopt);
        EXPECT_EQ((*section)->workspaceId().has_value(), json.value(QStringLiteral("workspaceId")).isString());
        EXPECT_TRUE((*section)->autoSaveEnabled());
        EXPECT_EQ(queued(**section), QSet<QString>{QStringLiteral("<none>")});
    }
}
