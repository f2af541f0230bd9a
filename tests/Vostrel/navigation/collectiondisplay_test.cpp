#include "Vostrel/navigation/collectiondisplay.h"
#include "platform/settings.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

ItemCollectionDisplay customDisplay()
{
    ItemCollectionDisplay display;
    display.layout = UILayout::kanban;
    display.content = ListContent::tasks;
    display.grouping = TaskGrouping::status;
    display.sort = TaskSort::creationDate;
    display.filter = TaskFilter{Priority::important, u"u1"_qs, std::nullopt};
    display.showsEmptyGroups = false;
    display.hidesCompletedColumn = true;
    return display;
}

} // namespace

TEST(ItemCollectionDisplayCoding, DefaultDisplayWritesFiveKeysAndReadsBack)
{
    const ItemCollectionDisplay defaults;
    const QJsonObject expected{
        {u"layout"_qs, u"default"_qs},
        {u"content"_qs, u"all"_qs},
        {u"filter"_qs, QJsonObject{}},
        {u"showsEmptyGroups"_qs, true},
        {u"hidesCompletedColumn"_qs, false},
    };
    EXPECT_EQ(defaults.toJson(), QJsonValue(expected));
    EXPECT_EQ(ItemCollectionDisplay::fromJson(defaults.toJson()), defaults);
}

TEST(ItemCollectionDisplayCoding, EveryFieldRoundTrips)
{
    const ItemCollectionDisplay display = customDisplay();
    const QJsonObject expected{
        {u"layout"_qs, u"kanban"_qs},
        {u"content"_qs, u"tasks"_qs},
        {u"grouping"_qs, u"status"_qs},
        {u"sort"_qs, u"creationDate"_qs},
        {u"filter"_qs, QJsonObject{{u"priority"_qs, 1}, {u"assigneeId"_qs, u"u1"_qs}}},
        {u"showsEmptyGroups"_qs, false},
        {u"hidesCompletedColumn"_qs, true},
    };
    EXPECT_EQ(display.toJson(), QJsonValue(expected));
    EXPECT_EQ(ItemCollectionDisplay::fromJson(expected), display);
}

TEST(ItemCollectionDisplayCoding, MissingOrNullKeysTakeTheDefaults)
{
    ItemCollectionDisplay noEmptyGroups;
    noEmptyGroups.showsEmptyGroups = false;
    ItemCollectionDisplay gallery;
    gallery.layout = UILayout::gallery;
    gallery.sort = TaskSort::title;

    const struct
    {
        QJsonObject json;
        ItemCollectionDisplay expected;
    } cases[] = {
        {QJsonObject{}, ItemCollectionDisplay{}},
        {QJsonObject{{u"showsEmptyGroups"_qs, false}}, noEmptyGroups},
        {QJsonObject{{u"layout"_qs, u"gallery"_qs}, {u"sort"_qs, u"title"_qs}, {u"grouping"_qs, QJsonValue::Null},
                     {u"filter"_qs, QJsonValue::Null}, {u"unknown"_qs, 1}},
         gallery},
    };
    for (const auto &c : cases) {
        const auto decoded = ItemCollectionDisplay::fromJson(c.json);
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message.toStdString();
        EXPECT_EQ(*decoded, c.expected);
    }
}

TEST(ItemCollectionDisplayCoding, AValueOfTheWrongFormFailsTheWholeDisplay)
{
    const QJsonObject bad[] = {
        {{u"layout"_qs, u"list"_qs}},
        {{u"layout"_qs, 0}},
        {{u"content"_qs, u"Tasks"_qs}},
        {{u"grouping"_qs, u"list"_qs}},
        {{u"sort"_qs, u"rank"_qs}},
        {{u"filter"_qs, u"none"_qs}},
        {{u"filter"_qs, QJsonObject{{u"priority"_qs, 9}}}},
        {{u"showsEmptyGroups"_qs, u"false"_qs}},
        {{u"hidesCompletedColumn"_qs, 1}},
    };
    for (const QJsonObject &json : bad)
        EXPECT_FALSE(ItemCollectionDisplay::fromJson(json).has_value()) << json.keys().join(u',').toStdString();
    EXPECT_FALSE(ItemCollectionDisplay::fromJson(QJsonArray{}).has_value());
}

TEST(ItemCollectionDisplayEquality, ComparesEveryField)
{
    const ItemCollectionDisplay base = customDisplay();
    EXPECT_EQ(base, customDisplay());
    const std::function<void(ItemCollectionDisplay &)> changes[] = {
        [](ItemCollectionDisplay &d) { d.layout = UILayout::gallery; },
        [](ItemCollectionDisplay &d) { d.content = ListContent::notes; },
        [](ItemCollectionDisplay &d) { d.grouping = std::nullopt; },
        [](ItemCollectionDisplay &d) { d.grouping = TaskGrouping::date; },
        [](ItemCollectionDisplay &d) { d.sort = std::nullopt; },
        [](ItemCollectionDisplay &d) { d.filter.statusId = u"s"_qs; },
        [](ItemCollectionDisplay &d) { d.showsEmptyGroups = true; },
        [](ItemCollectionDisplay &d) { d.hidesCompletedColumn = false; },
    };
    for (const auto &change : changes) {
        ItemCollectionDisplay changed = base;
        change(changed);
        EXPECT_NE(changed, base);
    }
}

TEST(ItemCollectionDisplayStore, StoresPerWorkspaceAndCollection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"settings.json"_qs);
    {
        Platform::Settings settings(path);
        EXPECT_EQ(ItemCollectionDisplay::stored(settings, u"w1"_qs, u"inbox"_qs), ItemCollectionDisplay{});
        ItemCollectionDisplay::store(settings, u"w1"_qs, u"inbox"_qs, customDisplay());
        ItemCollectionDisplay other;
        other.layout = UILayout::gallery;
        ItemCollectionDisplay::store(settings, u"w1"_qs, u"today"_qs, other);
        ItemCollectionDisplay::store(settings, u"w2"_qs, u"inbox"_qs, ItemCollectionDisplay{});
    }
    // Read back after a restart.
    Platform::Settings settings(path);
    EXPECT_EQ(ItemCollectionDisplay::stored(settings, u"w1"_qs, u"inbox"_qs), customDisplay());
    EXPECT_EQ(ItemCollectionDisplay::stored(settings, u"w1"_qs, u"today"_qs).layout, UILayout::gallery);
    EXPECT_EQ(ItemCollectionDisplay::stored(settings, u"w2"_qs, u"inbox"_qs), ItemCollectionDisplay{});
    EXPECT_EQ(ItemCollectionDisplay::stored(settings, u"w2"_qs, u"today"_qs), ItemCollectionDisplay{});
    const QJsonObject all = settings.value(u"collectionDisplays"_qs).toObject();
    EXPECT_EQ(all.keys(), (QStringList{u"w1"_qs, u"w2"_qs}));
    EXPECT_EQ(all.value(u"w1"_qs).toObject().value(u"inbox"_qs), customDisplay().toJson());
}

TEST(ItemCollectionDisplayStore, AnUnreadableEntryShowsTheDefaultAndIsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Platform::Settings settings(dir.filePath(u"settings.json"_qs));
    const QJsonObject broken{{u"layout"_qs, u"timeline"_qs}};
    settings.setValue(u"collectionDisplays"_qs, QJsonObject{{u"w1"_qs, QJsonObject{{u"future"_qs, broken}}}});

    EXPECT_EQ(ItemCollectionDisplay::stored(settings, u"w1"_qs, u"future"_qs), ItemCollectionDisplay{});
    ItemCollectionDisplay::store(settings, u"w1"_qs, u"inbox"_qs, customDisplay());
    const QJsonObject w1 = settings.value(u"collectionDisplays"_qs).toObject().value(u"w1"_qs).toObject();
    EXPECT_EQ(w1.value(u"future"_qs), QJsonValue(broken));
    EXPECT_EQ(w1.value(u"inbox"_qs), customDisplay().toJson());
}
