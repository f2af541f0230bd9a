#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using Platform::Date;
using Platform::RowCursor;
using Vostrel::BatchSaveManager;
using Vostrel::ColorAsset;
using Vostrel::Cover;
using Vostrel::CoverSource;
using Vostrel::Icon;
using Vostrel::List;
using Vostrel::ListSection;

namespace {

const Date createdAt = Date::fromMicrosecondsSinceEpoch(1'767'225'600'123'456); // 2026-01-01T00:00:00.123456Z
const Date later = Date::fromMicrosecondsSinceEpoch(1'767'312'000'000'000);     // 2026-01-02Z

// A readable row of the lists query, with `edits` applied and the `dropped` columns left out.
RowCursor listRow(const QVariantMap &edits = {}, const QStringList &dropped = {})
{
    QVariantMap values{
        {QStringLiteral("id"), QStringLiteral("list-1")},
        {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.123456Z")},
        {QStringLiteral("created_by"), QStringLiteral("user-1")},
        {QStringLiteral("workspace_id"), QStringLiteral("ws-1")},
        {QStringLiteral("deleted_at"), QVariant()},
        {QStringLiteral("archived_at"), QStringLiteral("2026-01-02T00:00:00Z")},
        {QStringLiteral("parent_id"), QStringLiteral("parent-1")},
        {QStringLiteral("title"), QStringLiteral("Errands")},
        {QStringLiteral("notes"), QVariant()},
        {QStringLiteral("color"), QStringLiteral("brightBlue")},
        {QStringLiteral("icon"), QStringLiteral(R"({"emoji":{"_0":"🛒"}})")},
        {QStringLiteral("cover"), QStringLiteral(R"({"source":{"resourceName":{"_0":"dunes"}}})")},
        {QStringLiteral("rank"), QStringLiteral("mmm")},
        {QStringLiteral("show_in_analytics"), false},
        {QStringLiteral("sections"),
         QStringLiteral(R"([{"id":"s1","listId":"list-1","workspaceId":"ws-1","title":"Now","rank":"a"},)"
                        R"({"id":"s2","listId":"list-1","workspaceId":null,"title":"Later","rank":"b"}])")},
    };
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        values.insert(it.key(), it.value());
    QStringList columns;
    QVariantList row;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (dropped.contains(it.key()))
            continue;
        columns.append(it.key());
        row.append(it.value());
    }
    return RowCursor(columns, row);
}

QJsonObject jsonOf(const List &list, const Platform::JsonCoder &coder = Platform::JsonCoder::pasteboard())
{
    return list.toJson(coder).toObject();
}

} // namespace

class ListRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BatchSaveManager::shared().flush();
        Platform::Settings::setStandardFilePath(settingsDir.filePath(QStringLiteral("settings.json")));
    }
    void TearDown() override
    {
        BatchSaveManager::shared().flush();
        Platform::Settings::setStandardFilePath({});
    }

    // What the shared manager holds for `record`: "<none>" when nothing, "<all>" for a whole save.
    static QSet<QString> queued(const Vostrel::BatchSaveable &record)
    {
        for (const Vostrel::PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
            if (pending.object == &record)
                return pending.fields.value_or(QSet<QString>{QStringLiteral("<all>")});
        }
        return {QStringLiteral("<none>")};
    }

    Platform::ScopedManualClock clock{createdAt};
    QTemporaryDir settingsDir;
};

// Each saved property: a change notifies once and queues its own field; the same value again
// does neither.
TEST_F(ListRecord, ChangedPropertiesQueueTheirFieldAndEqualValuesNothing)
{
    struct Case
    {
        const char *field;
        std::function<void(List &)> assign;
        const char *signal;
    };
    const Case cases[] = {
        {"title", [](List &l) { l.setTitle(QStringLiteral("Groceries")); }, SIGNAL(titleChanged())},
        {"notes", [](List &l) { l.setNotes(QStringLiteral("weekly")); }, SIGNAL(notesChanged())},
        {"color", [](List &l) { l.setColor(ColorAsset::vividPink); }, SIGNAL(colorChanged())},
        {"cover", [](List &l) { l.setCover(Cover{QStringLiteral("Ann"), {}, CoverSource::urlString(QStringLiteral("https://x/p.jpg"))}); },
         SIGNAL(coverChanged())},
        {"rank", [](List &l) { l.setRank(QStringLiteral("b")); }, SIGNAL(rankChanged())},
        {"showInAnalytics", [](List &l) { l.setShowInAnalytics(false); }, SIGNAL(showInAnalyticsChanged())},
        {"icon", [](List &l) { l.setIcon(Icon::emoji(QStringLiteral("🍎"))); }, SIGNAL(iconChanged())},
        {"parentId", [](List &l) { l.setParentId(QStringLiteral("p")); }, SIGNAL(parentIdChanged())},
        {"deletedAt", [](List &l) { l.setDeletedAt(later); }, SIGNAL(deletedAtChanged())},
        {"archivedAt", [](List &l) { l.setArchivedAt(later); }, SIGNAL(archivedAtChanged())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        List list;
        EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")}) << "constructing queues nothing";
        QSignalSpy spy(&list, c.signal);
        c.assign(list);
        c.assign(list);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(queued(list), QSet<QString>{QString::fromLatin1(c.field)});
    }
}

TEST_F(ListRecord, EqualCoverAndIconValuesQueueNothing)
{
    const Cover cover{QStringLiteral("Ann"), QStringLiteral("https://u"), CoverSource::urlString(QStringLiteral("https://p"))};
    List list({.cover = cover, .icon = Icon::symbol(QStringLiteral("ryx.sun.fill"))});
    QSignalSpy covers(&list, &List::coverChanged);
    QSignalSpy icons(&list, &List::iconChanged);

    list.setCover(Cover{QStringLiteral("Ann"), QStringLiteral("https://u"), CoverSource::urlString(QStringLiteral("https://p"))});
    list.setIcon(Icon::symbol(QStringLiteral("ryx.sun.fill")));
    EXPECT_EQ(covers.count(), 0);
    EXPECT_EQ(icons.count(), 0);
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")});

    list.setIcon(Icon::systemSymbol(QStringLiteral("ryx.sun.fill"))); // another case, same text
    EXPECT_EQ(icons.count(), 1);
}

TEST_F(ListRecord, InitializerAssignsWithoutSavingAndLinksTheParent)
{
    List parent({.id = QStringLiteral("parent-1")});
    List list({.title = QStringLiteral("Child"),
               .notes = QStringLiteral("n"),
               .color = ColorAsset::brightCoral,
               .createdBy = QStringLiteral("u"),
               .workspaceId = QStringLiteral("w"),
               .rank = QStringLiteral("r"),
               .parentList = &parent});
    EXPECT_EQ(list.id().size(), 36);
    EXPECT_EQ(list.id(), list.id().toLower());
    EXPECT_EQ(list.createdAt(), createdAt);
    EXPECT_EQ(list.parentId(), QStringLiteral("parent-1"));
    EXPECT_EQ(list.parentList(), &parent);
    EXPECT_EQ(list.color(), ColorAsset::brightCoral);
    EXPECT_TRUE(list.autoSaveEnabled());
    EXPECT_TRUE(list.isRowExpanded());
    EXPECT_TRUE(list.showInAnalytics());
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")});
    EXPECT_NE(List().id(), List().id());
}

TEST_F(ListRecord, WithSavingOffChangesNotifyButQueueNothing)
{
    List list;
    QSignalSpy titles(&list, &List::titleChanged);
    list.setAutoSaveEnabled(false);
    list.setTitle(QStringLiteral("quiet"));
    list.setAutoSaveEnabled(true);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")}) << "switching back on does not queue the change";
    list.setNotes(QStringLiteral("loud"));
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("notes")});
}

TEST_F(ListRecord, DisplayTitleNamesAnUntitledList)
{
    List list;
    EXPECT_EQ(list.displayTitle(), QStringLiteral("New List"));
    EXPECT_EQ(list.selectedTitle(), QStringLiteral("New List"));
    EXPECT_EQ(list.pickerEntryTitle(), QString());
    EXPECT_EQ(list.columnValues().value(QStringLiteral("title")).value(QStringLiteral("title")), QString());
    list.setTitle(QStringLiteral("Home"));
    EXPECT_EQ(list.displayTitle(), QStringLiteral("Home"));
}

TEST_F(ListRecord, PickerEntryFallsBackToTheDefaultListIcon)
{
    List list({.color = ColorAsset::brightBlue});
    EXPECT_EQ(List::pickerTitle(), QStringLiteral("List"));
    EXPECT_EQ(List::pickerIcon(), Icon::symbol(QStringLiteral("ryx.doc.text")));
    EXPECT_EQ(list.pickerEntryIcon(), std::nullopt);
    EXPECT_EQ(list.selectedIcon(), Icon::symbol(QStringLiteral("ryx.checklist.fill")));
    EXPECT_EQ(list.pickerSubtitle(), std::nullopt);
    EXPECT_EQ(list.tint(), Vostrel::color(ColorAsset::brightBlue));
    list.setIcon(Icon::emoji(QStringLiteral("🌵")));
    EXPECT_EQ(list.selectedIcon(), Icon::emoji(QStringLiteral("🌵")));
}

TEST_F(ListRecord, CollapsedStateLivesInTheUserSettings)
{
    List list({.id = QStringLiteral("abc")});
    const QString key = QStringLiteral("collapsedList.abc");
    list.setIsRowExpanded(false);
    EXPECT_EQ(Platform::Settings::standard().value(key), QJsonValue(true));
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")}) << "never part of the row";

    auto collapsed = List::fromRow(listRow({{QStringLiteral("id"), QStringLiteral("abc")}}));
    ASSERT_TRUE(collapsed.has_value());
    EXPECT_FALSE((*collapsed)->isRowExpanded());

    list.setIsRowExpanded(true);
    EXPECT_FALSE(Platform::Settings::standard().contains(key));
    auto expanded = List::fromRow(listRow({{QStringLiteral("id"), QStringLiteral("abc")}}));
    ASSERT_TRUE(expanded.has_value());
    EXPECT_TRUE((*expanded)->isRowExpanded());

    list.setAutoSaveEnabled(false);
    list.setIsRowExpanded(false);
    EXPECT_FALSE(Platform::Settings::standard().contains(key)) << "not written while saving is off";
}

TEST_F(ListRecord, ParentLinkComparesParentsById)
{
    List parentA({.id = QStringLiteral("p")});
    List parentB({.id = QStringLiteral("p")});
    List list({.parentList = &parentA});
    QSignalSpy parents(&list, &List::parentListChanged);
    QSignalSpy parentIds(&list, &List::parentIdChanged);

    list.setParentList(&parentB);
    EXPECT_EQ(parents.count(), 0);
    EXPECT_EQ(parentIds.count(), 0);
    EXPECT_EQ(list.parentList(), &parentB) << "follows the cached object";
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")});

    list.setParentList(nullptr);
    EXPECT_EQ(parents.count(), 1);
    EXPECT_EQ(list.parentId(), std::nullopt);
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("parentId")});

    list.setParentId(QStringLiteral("elsewhere"));
    EXPECT_EQ(list.parentList(), nullptr) << "the id alone leaves the object to the relinking";
}

TEST_F(ListRecord, UpdateValuesTakesStoredFieldsOnlyAndQueuesNothing)
{
    List parent({.id = QStringLiteral("parent-1")});
    List cached({.id = QStringLiteral("list-1"), .title = QStringLiteral("Old"), .parentList = &parent});
    cached.setAutoSaveEnabled(true);
    cached.setSections({new ListSection(cached, QStringLiteral("kept"))});
    cached.setAutoSaveEnabled(true);
    BatchSaveManager::shared().flush();
    cached.setIsRowExpanded(false);

    auto fresh = List::fromRow(listRow());
    ASSERT_TRUE(fresh.has_value());
    QSignalSpy titles(&cached, &List::titleChanged);
    QSignalSpy ranks(&cached, &List::rankChanged);
    QSignalSpy parentIds(&cached, &List::parentIdChanged);
    QSignalSpy sections(&cached, &List::sectionsChanged);
    QSignalSpy createdBy(&cached, &List::createdByChanged);

    cached.updateValues(**fresh);
    EXPECT_EQ(queued(cached), QSet<QString>{QStringLiteral("<none>")});
    EXPECT_TRUE(cached.autoSaveEnabled());
    EXPECT_EQ(cached.title(), QStringLiteral("Errands"));
    EXPECT_EQ(cached.createdAt(), createdAt);
    EXPECT_EQ(cached.color(), ColorAsset::brightBlue);
    EXPECT_EQ(cached.cover(), (*fresh)->cover());
    EXPECT_EQ(cached.icon(), (*fresh)->icon());
    EXPECT_EQ(cached.rank(), QStringLiteral("mmm"));
    EXPECT_FALSE(cached.showInAnalytics());
    EXPECT_EQ(cached.archivedAt(), later);
    EXPECT_EQ(cached.workspaceId(), QStringLiteral("ws-1"));
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(ranks.count(), 1);
    EXPECT_EQ(parentIds.count(), 0) << "same parent id";
    EXPECT_EQ(createdBy.count(), 1);
    EXPECT_EQ(sections.count(), 0);
    ASSERT_EQ(cached.sections().size(), 1);
    EXPECT_EQ(cached.sections().first()->title(), QStringLiteral("kept"));
    EXPECT_FALSE(cached.isRowExpanded());
    EXPECT_EQ(cached.parentList(), &parent);

    cached.setAutoSaveEnabled(false);
    cached.updateValues(**fresh);
    EXPECT_FALSE(cached.autoSaveEnabled()) << "restores the caller's setting";
}

TEST_F(ListRecord, RowWritesNameTheChangedColumns)
{
    List list({.id = QStringLiteral("list-1"), .title = QStringLiteral("T"), .rank = QStringLiteral("r")});
    list.setIcon(Icon::symbol(QStringLiteral("ryx.sun.fill")));
    list.setDeletedAt(later);

    const QStringList allButId = {QStringLiteral("archived_at"), QStringLiteral("color"), QStringLiteral("cover"),
                                  QStringLiteral("created_at"), QStringLiteral("created_by"), QStringLiteral("deleted_at"),
                                  QStringLiteral("icon"), QStringLiteral("notes"), QStringLiteral("parent_id"),
                                  QStringLiteral("rank"), QStringLiteral("show_in_analytics"), QStringLiteral("title"),
                                  QStringLiteral("workspace_id")};
    struct Case
    {
        const char *name;
        Vostrel::ChangeSet changed;
        QStringList columns;
    };
    const Case cases[] = {
        {"title only", QSet<QString>{QStringLiteral("title")}, {QStringLiteral("title")}},
        {"two fields", QSet<QString>{QStringLiteral("showInAnalytics"), QStringLiteral("parentId")},
         {QStringLiteral("parent_id"), QStringLiteral("show_in_analytics")}},
        {"no change set", std::nullopt, allButId},
        {"empty change set", QSet<QString>{}, {}},
        {"a name outside the table", QSet<QString>{QStringLiteral("id"), QStringLiteral("title")}, allButId},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Vostrel::RowWrite> writes = list.rowWrites(c.changed);
        ASSERT_EQ(writes.size(), 1);
        const Vostrel::RowWrite &write = writes.first();
        EXPECT_EQ(write.kind, Vostrel::RowWrite::Kind::Upsert);
        EXPECT_EQ(write.table, QStringLiteral("lists"));
        EXPECT_EQ(write.id, QStringLiteral("list-1"));
        EXPECT_EQ(write.changes.keys(), c.columns);
        EXPECT_EQ(write.row.size(), 14);
    }

    const QVariantMap row = list.rowWrites(std::nullopt).first().row;
    EXPECT_EQ(row.value(QStringLiteral("id")), QStringLiteral("list-1"));
    EXPECT_EQ(row.value(QStringLiteral("created_at")), QStringLiteral("2026-01-01T00:00:00.123456Z"));
    EXPECT_EQ(row.value(QStringLiteral("deleted_at")), QStringLiteral("2026-01-02T00:00:00.000Z"));
    EXPECT_TRUE(row.value(QStringLiteral("archived_at")).isNull());
    EXPECT_TRUE(row.value(QStringLiteral("notes")).isNull());
    EXPECT_TRUE(row.value(QStringLiteral("cover")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("icon")), QStringLiteral(R"({"symbol":{"_0":"ryx.sun.fill"}})"));
    EXPECT_EQ(row.value(QStringLiteral("color")), QStringLiteral("primary"));
    EXPECT_EQ(row.value(QStringLiteral("show_in_analytics")), true);
}

TEST_F(ListRecord, ReadsARowOfTheListsQuery)
{
    auto read = List::fromRow(listRow());
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    const List &list = **read;
    EXPECT_EQ(list.id(), QStringLiteral("list-1"));
    EXPECT_EQ(list.createdAt(), createdAt);
    EXPECT_EQ(list.createdBy(), QStringLiteral("user-1"));
    EXPECT_EQ(list.workspaceId(), QStringLiteral("ws-1"));
    EXPECT_EQ(list.deletedAt(), std::nullopt);
    EXPECT_EQ(list.archivedAt(), later);
    EXPECT_EQ(list.parentId(), QStringLiteral("parent-1"));
    EXPECT_EQ(list.title(), QStringLiteral("Errands"));
    EXPECT_EQ(list.notes(), std::nullopt);
    EXPECT_EQ(list.color(), ColorAsset::brightBlue);
    EXPECT_EQ(list.icon(), Icon::emoji(QStringLiteral("🛒")));
    EXPECT_EQ(list.cover(), (Cover{{}, {}, CoverSource::resourceName(QStringLiteral("dunes"))}));
    EXPECT_EQ(list.rank(), QStringLiteral("mmm"));
    EXPECT_FALSE(list.showInAnalytics());
    EXPECT_TRUE(list.autoSaveEnabled());
    ASSERT_EQ(list.sections().size(), 2);
    EXPECT_EQ(list.sections().at(0)->id(), QStringLiteral("s1"));
    EXPECT_EQ(list.sections().at(0)->workspaceId(), QStringLiteral("ws-1"));
    EXPECT_EQ(list.sections().at(1)->title(), QStringLiteral("Later"));
    EXPECT_EQ(list.sections().at(1)->workspaceId(), std::nullopt);
    EXPECT_EQ(list.sections().at(1)->parent(), &list);
    EXPECT_EQ(queued(list), QSet<QString>{QStringLiteral("<none>")});
}

TEST_F(ListRecord, RowFallbacksForRankAndColour)
{
    auto read = List::fromRow(listRow({{QStringLiteral("rank"), QVariant()},
                                       {QStringLiteral("color"), QStringLiteral("BrightBlue")},
                                       {QStringLiteral("icon"), QVariant()},
                                       {QStringLiteral("cover"), QVariant()},
                                       {QStringLiteral("sections"), QStringLiteral("[]")}}));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)->rank().left(12), Vostrel::generateRank(createdAt).left(12));
    EXPECT_EQ((*read)->rank().size(), 15);
    EXPECT_EQ((*read)->color(), ColorAsset::primary);
    EXPECT_EQ((*read)->icon(), std::nullopt);
    EXPECT_EQ((*read)->cover(), std::nullopt);
    EXPECT_TRUE((*read)->sections().isEmpty());
}

TEST_F(ListRecord, UnreadableRowsNameTheColumn)
{
    struct Case
    {
        const char *name;
        QVariantMap edits;
        QStringList dropped;
        const char *column;
    };
    const Case cases[] = {
        {"no sections column", {}, {QStringLiteral("sections")}, "sections"},
        {"null created_at", {{QStringLiteral("created_at"), QVariant()}}, {}, "created_at"},
        {"created_at not a date", {{QStringLiteral("created_at"), QStringLiteral("2026-01-01")}}, {}, "created_at"},
        {"null id", {{QStringLiteral("id"), QVariant()}}, {}, "id"},
        {"null title", {{QStringLiteral("title"), QVariant()}}, {}, "title"},
        {"null color", {{QStringLiteral("color"), QVariant()}}, {}, "color"},
        {"null show_in_analytics", {{QStringLiteral("show_in_analytics"), QVariant()}}, {}, "show_in_analytics"},
        {"deleted_at not a date", {{QStringLiteral("deleted_at"), QStringLiteral("yesterday")}}, {}, "deleted_at"},
        {"archived_at not a date", {{QStringLiteral("archived_at"), QStringLiteral("")}}, {}, "archived_at"},
        {"icon not JSON", {{QStringLiteral("icon"), QStringLiteral("{")}}, {}, "icon"},
        {"icon with two cases", {{QStringLiteral("icon"), QStringLiteral(R"({"emoji":{"_0":"a"},"logo":{"_0":"b"}})")}}, {}, "icon"},
        {"cover without source", {{QStringLiteral("cover"), QStringLiteral(R"({"authorName":"Ann"})")}}, {}, "cover"},
        {"sections not JSON", {{QStringLiteral("sections"), QStringLiteral("[{")}}, {}, "sections"},
        {"null sections", {{QStringLiteral("sections"), QVariant()}}, {}, "sections"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = List::fromRow(listRow(c.edits, c.dropped));
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().column, QString::fromLatin1(c.column));
        EXPECT_FALSE(read.error().message.isEmpty());
    }
}

// A broken section object or a broken list row is skipped; the rest is still read.
TEST_F(ListRecord, OneBadRowOrSectionHidesNothingElse)
{
    auto withBadSection = List::fromRow(listRow(
        {{QStringLiteral("sections"),
          QStringLiteral(R"([{"id":"s1","listId":"list-1","title":"Now","rank":"a"},)"
                         R"({"id":"s2","listId":"list-1","title":null,"rank":"b"},)"
                         R"({"id":"s3","listId":"list-1","title":"Soon"}, 7,)"
                         R"({"id":"s4","listId":"list-1","title":"Last","rank":"d"}])")}}));
    ASSERT_TRUE(withBadSection.has_value());
    QStringList ids;
    for (const ListSection *section : (*withBadSection)->sections())
        ids.append(section->id());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("s1"), QStringLiteral("s4")}));

    const QList<RowCursor> rows = {
        listRow({{QStringLiteral("id"), QStringLiteral("a")}}),
        listRow({{QStringLiteral("id"), QStringLiteral("broken")}, {QStringLiteral("created_at"), QStringLiteral("never")}}),
        listRow({{QStringLiteral("id"), QStringLiteral("c")}}),
    };
    const std::vector<std::unique_ptr<List>> lists = List::fromRows(rows);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists.at(0)->id(), QStringLiteral("a"));
    EXPECT_EQ(lists.at(1)->id(), QStringLiteral("c"));
}

TEST_F(ListRecord, JsonWritesNullDatesAndLeavesOutAbsentOptionals)
{
    List list({.id = QStringLiteral("l"), .title = QStringLiteral("T"), .rank = QStringLiteral("r")});
    const QJsonObject json = jsonOf(list);
    EXPECT_EQ(json.keys(), (QStringList{QStringLiteral("archivedAt"), QStringLiteral("color"), QStringLiteral("createdAt"),
                                        QStringLiteral("deletedAt"), QStringLiteral("id"), QStringLiteral("rank"),
                                        QStringLiteral("showInAnalytics"), QStringLiteral("title")}));
    EXPECT_TRUE(json.value(QStringLiteral("deletedAt")).isNull());
    EXPECT_TRUE(json.value(QStringLiteral("archivedAt")).isNull());
    EXPECT_EQ(json.value(QStringLiteral("color")), QStringLiteral("primary"));
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("createdAt")).toDouble(), createdAt.secondsSinceReferenceDate());
}

TEST_F(ListRecord, JsonRoundTripKeepsEveryCodedField)
{
    auto original = List::fromRow(listRow({{QStringLiteral("notes"), QStringLiteral("n")},
                                           {QStringLiteral("deleted_at"), QStringLiteral("2026-01-03T10:00:00Z")}}));
    ASSERT_TRUE(original.has_value());
    for (const Platform::JsonCoder coder : {Platform::JsonCoder::row(), Platform::JsonCoder::pasteboard()}) {
        auto decoded = List::fromJson((*original)->toJson(coder), coder);
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message.toStdString();
        const List &a = **original;
        const List &b = **decoded;
        EXPECT_EQ(a.id(), b.id());
        EXPECT_EQ(a.createdAt(), b.createdAt());
        EXPECT_EQ(a.title(), b.title());
        EXPECT_EQ(a.notes(), b.notes());
        EXPECT_EQ(a.color(), b.color());
        EXPECT_EQ(a.cover(), b.cover());
        EXPECT_EQ(a.rank(), b.rank());
        EXPECT_EQ(a.showInAnalytics(), b.showInAnalytics());
        EXPECT_EQ(a.icon(), b.icon());
        EXPECT_EQ(a.parentId(), b.parentId());
        EXPECT_EQ(a.createdBy(), b.createdBy());
        EXPECT_EQ(a.workspaceId(), b.workspaceId());
        EXPECT_EQ(a.deletedAt(), b.deletedAt());
        EXPECT_EQ(a.archivedAt(), b.archivedAt());
        EXPECT_TRUE(b.sections().isEmpty()) << "sections have no key";
        EXPECT_EQ(queued(b), QSet<QString>{QStringLiteral("<none>")});
    }
}

TEST_F(ListRecord, JsonDecodingRefusesMissingOrWrongValues)
{
    const QJsonObject valid = jsonOf(List({.id = QStringLiteral("l"), .title = QStringLiteral("T")}));
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> edit;
    };
    const Case cases[] = {
        {"no id", [](QJsonObject &o) { o.remove(QStringLiteral("id")); }},
        {"no createdAt", [](QJsonObject &o) { o.remove(QStringLiteral("createdAt")); }},
        {"no title", [](QJsonObject &o) { o.remove(QStringLiteral("title")); }},
        {"no color", [](QJsonObject &o) { o.remove(QStringLiteral("color")); }},
        {"no showInAnalytics", [](QJsonObject &o) { o.remove(QStringLiteral("showInAnalytics")); }},
        {"unknown colour", [](QJsonObject &o) { o.insert(QStringLiteral("color"), QStringLiteral("teal")); }},
        {"title a number", [](QJsonObject &o) { o.insert(QStringLiteral("title"), 3); }},
        {"showInAnalytics a text", [](QJsonObject &o) { o.insert(QStringLiteral("showInAnalytics"), QStringLiteral("yes")); }},
        {"createdAt a text", [](QJsonObject &o) { o.insert(QStringLiteral("createdAt"), QStringLiteral("now")); }},
        {"notes a number", [](QJsonObject &o) { o.insert(QStringLiteral("notes"), 1); }},
        {"broken icon", [](QJsonObject &o) { o.insert(QStringLiteral("icon"), QJsonObject{}); }},
        {"broken cover", [](QJsonObject &o) { o.insert(QStringLiteral("cover"), QJsonObject{{QStringLiteral("source"), 1}}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = valid;
        c.edit(json);
        EXPECT_FALSE(List::fromJson(json, Platform::JsonCoder::pasteboard()).has_value());
    }
    EXPECT_FALSE(List::fromJson(QJsonValue(QStringLiteral("list")), Platform::JsonCoder::pasteboard()).has_value());
}

TEST_F(ListRecord, JsonWithoutRankTakesTheRankOfItsCreation)
{
    QJsonObject json = jsonOf(List({.id = QStringLiteral("l")}));
    json.remove(QStringLiteral("rank"));
    json.insert(QStringLiteral("notes"), QJsonValue::Null);
    auto decoded = List::fromJson(json, Platform::JsonCoder::pasteboard());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ((*decoded)->rank().left(12), Vostrel::generateRank(createdAt).left(12));
    EXPECT_EQ((*decoded)->notes(), std::nullopt);
}

// A dropped or pasted list never writes a row unless it is the live record itself.
TEST_F(ListRecord, TransferPayloadResolvesToTheLiveRecordOrAQuietCopy)
{
    List live({.id = QStringLiteral("live"), .title = QStringLiteral("Mine")});
    const QByteArray payload = live.transferPayload();
    EXPECT_EQ(List::transferTypeIdentifier, QStringLiteral("com.brenvik.Vostrel.List"));

    const auto lookup = [&](const QString &id) -> List * { return id == live.id() ? &live : nullptr; };
    auto resolved = List::fromTransferPayload(payload, lookup);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->list(), &live);
    EXPECT_EQ(resolved->detached, nullptr);

    List foreign({.id = QStringLiteral("from-elsewhere"), .title = QStringLiteral("Theirs")});
    auto copy = List::fromTransferPayload(foreign.transferPayload(), lookup);
    ASSERT_TRUE(copy.has_value());
    ASSERT_NE(copy->detached, nullptr);
    EXPECT_EQ(copy->list()->title(), QStringLiteral("Theirs"));
    EXPECT_FALSE(copy->list()->autoSaveEnabled());
    copy->list()->setTitle(QStringLiteral("edited"));
    EXPECT_EQ(queued(*copy->list()), QSet<QString>{QStringLiteral("<none>")});

    auto noLookup = List::fromTransferPayload(payload, {});
    ASSERT_TRUE(noLookup.has_value());
    EXPECT_NE(noLookup->list(), &live);
    EXPECT_FALSE(noLookup->list()->autoSaveEnabled());

    for (const QByteArray &bad : {QByteArray("{"), QByteArray("[]"), QByteArray(R"({"id":"x"})"), QByteArray()})
        EXPECT_FALSE(List::fromTransferPayload(bad, lookup).has_value()) << bad.constData();
}

TEST_F(ListRecord, SectionsCompareByIdsInOrderAndAreOwned)
{
    List list({.id = QStringLiteral("l")});
    QSignalSpy changed(&list, &List::sectionsChanged);
    auto *first = new ListSection(list, QStringLiteral("one"));
    auto *second = new ListSection(list, QStringLiteral("two"));
    list.setSections({first, second});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(first->parent(), &list);

    list.setSections({first, second});
    EXPECT_EQ(changed.count(), 1) << "same ids in the same order";

    QPointer<ListSection> dropped = first;
    list.setSections({second, first});
    EXPECT_EQ(changed.count(), 2) << "order counts";
    list.setSections({second});
    EXPECT_EQ(changed.count(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull()) << "a dropped section is released";
    EXPECT_EQ(list.sections(), QList<ListSection *>{second});
}

// Written through the batch save manager into a real table and read back by the lists query.
TEST_F(ListRecord, RowsRoundTripThroughSQLite)
{
    auto database = Platform::Database::open(QStringLiteral(":memory:"));
    ASSERT_TRUE(database.has_value());
    auto created = (*database)->writeTransactionSync([](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
        if (auto done = t.execute(QStringLiteral(
                "CREATE TABLE lists (id TEXT PRIMARY KEY, created_at TEXT NOT NULL, created_by TEXT, workspace_id TEXT,"
                " deleted_at TEXT, archived_at TEXT, parent_id TEXT, title TEXT NOT NULL, notes TEXT, color TEXT NOT NULL,"
                " icon TEXT, cover TEXT, rank TEXT, show_in_analytics INTEGER NOT NULL)"));
            !done)
            return done;
        return t.execute(QStringLiteral("CREATE TABLE list_sections (id TEXT PRIMARY KEY, list_id TEXT NOT NULL,"
                                        " workspace_id TEXT, deleted_at TEXT, title TEXT, rank TEXT)"));
    });
    ASSERT_TRUE(created.has_value()) << created.error().message.toStdString();

    BatchSaveManager manager;
    manager.setDatabase(database->get());
    List list({.id = QStringLiteral("l1"),
               .title = QStringLiteral("Trip"),
               .cover = Cover{QStringLiteral("Ann"), QStringLiteral("https://a"), CoverSource::urlString(QStringLiteral("https://p"))},
               .icon = Icon::emoji(QStringLiteral("🧳")),
               .color = ColorAsset::lightPurple,
               .workspaceId = QStringLiteral("w"),
               .rank = QStringLiteral("k")});
    ListSection kept(list, QStringLiteral("Packing"));
    ListSection gone(list, QStringLiteral("Old"));
    gone.setAutoSaveEnabled(false);
    gone.setDeletedAt(later);
    manager.save(&list);
    manager.save(&kept);
    manager.save(&gone);
    manager.flushAndWait();

    list.setTitle(QStringLiteral("Trip 2"));
    manager.save(&list, QStringLiteral("_title"));
    manager.flushAndWait();

    QList<RowCursor> rows;
    auto read = (*database)->readSync([&](Platform::Transaction &t) {
        return t.query(QStringLiteral(
                           "SELECT lists.*, (SELECT json_group_array(json_object('id', s.id, 'listId', s.list_id,"
                           " 'workspaceId', s.workspace_id, 'title', s.title, 'rank', s.rank)) FROM"
                           " (SELECT * FROM list_sections WHERE list_id = lists.id AND deleted_at IS NULL ORDER BY rank) s)"
                           " AS sections FROM lists WHERE workspace_id = ? AND deleted_at IS NULL"),
                       {QStringLiteral("w")}, [&](const RowCursor &row) { rows.append(row.detached()); });
    });
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    const auto lists = List::fromRows(rows);
    ASSERT_EQ(lists.size(), 1u);
    const List &back = *lists.front();
    EXPECT_EQ(back.title(), QStringLiteral("Trip 2"));
    EXPECT_EQ(back.createdAt(), list.createdAt());
    EXPECT_EQ(back.cover(), list.cover());
    EXPECT_EQ(back.icon(), list.icon());
    EXPECT_EQ(back.color(), ColorAsset::lightPurple);
    EXPECT_EQ(back.rank(), QStringLiteral("k"));
    EXPECT_TRUE(back.showInAnalytics());
    ASSERT_EQ(back.sections().size(), 1);
    EXPECT_EQ(back.sections().first()->id(), kept.id());
    EXPECT_EQ(back.sections().first()->title(), QStringLiteral("Packing"));
    EXPECT_EQ(back.sections().first()->workspaceId(), QStringLiteral("w"));
}
