#include "Vostrel/records/list.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/listmodalproperties.h"
#include "platform/settings.h"

#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

class ListModal : public ::testing::Test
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

    static std::unique_ptr<List> makeList(const QString &id, ColorAsset color = ColorAsset::brightCoral)
    {
        List::Init init;
        init.id = id;
        init.title = u"Errands"_qs;
        init.color = color;
        return std::make_unique<List>(init);
    }

    QTemporaryDir settingsDir;
};

TEST_F(ListModal, FreshValuesDrawOnlyTheNineColours)
{
    const QSet<ColorAsset> never{ColorAsset::primary, ColorAsset::vividLimeGreen, ColorAsset::brightYellow};
    QSet<ColorAsset> seen;
    for (int i = 0; i < 600; ++i) {
        const ListModalProperties fresh;
        EXPECT_FALSE(never.contains(fresh.color));
        seen.insert(fresh.color);
        if (i == 0) {
            EXPECT_TRUE(fresh.title.isEmpty());
            EXPECT_TRUE(fresh.notes.isEmpty());
            EXPECT_FALSE(fresh.icon || fresh.cover || fresh.parent);
        }
    }
    EXPECT_EQ(seen.size(), 9);
}

TEST_F(ListModal, StartingValuesByMode)
{
    auto parent = makeList(u"p"_qs, ColorAsset::vividLimeGreen);
    const ListModalProperties sublist(ListModalMode::create(parent.get()));
    EXPECT_EQ(sublist.color, ColorAsset::vividLimeGreen);
    EXPECT_EQ(sublist.parent.data(), parent.get());
    EXPECT_TRUE(sublist.title.isEmpty());

    const ListModalProperties topLevel(ListModalMode::create());
    EXPECT_FALSE(topLevel.parent);

    auto list = makeList(u"l"_qs);
    list->setAutoSaveEnabled(false);
    list->setParentList(parent.get());
    list->setIcon(Icon::emoji(u"🛒"_qs));
    list->setCover(Cover{std::nullopt, std::nullopt, CoverSource::resourceName(u"dunes"_qs)});
    const ListModalProperties editing(ListModalMode::edit(list.get()));
    EXPECT_EQ(editing.title, u"Errands"_qs);
    EXPECT_EQ(editing.notes, QString()); // none becomes empty text
    EXPECT_EQ(editing.color, ColorAsset::brightCoral);
    EXPECT_EQ(editing.icon, list->icon());
    EXPECT_EQ(editing.cover, list->cover());
    EXPECT_EQ(editing.parent.data(), parent.get());
}

TEST_F(ListModal, EqualityComparesParentsById)
{
    auto parentA = makeList(u"same"_qs);
    auto parentB = makeList(u"same"_qs);
    auto other = makeList(u"other"_qs);
    ListModalProperties base(ListModalMode::create(parentA.get()));
    base.title = u"T"_qs;

    ListModalProperties sameId = base;
    sameId.parent = parentB.get();
    EXPECT_EQ(base, sameId);

    const struct
    {
        const char *name;
        std::function<void(ListModalProperties &)> edit;
    } changes[] = {
        {"title", [](auto &v) { v.title = u"t"_qs; }},
        {"notes", [](auto &v) { v.notes = u" "_qs; }},
        {"icon", [](auto &v) { v.icon = Icon::symbol(u"ryx.star"_qs); }},
        {"cover", [](auto &v) { v.cover = Cover{}; }},
        {"color", [](auto &v) { v.color = v.color == ColorAsset::primary ? ColorAsset::palePink : ColorAsset::primary; }},
        {"parent removed", [](auto &v) { v.parent = nullptr; }},
        {"other parent", [&](auto &v) { v.parent = other.get(); }},
    };
    for (const auto &change : changes) {
        ListModalProperties changed = base;
        change.edit(changed);
        EXPECT_NE(base, changed) << change.name;
    }
}

TEST_F(ListModal, ApplyingWritesThroughTheListsSetters)
{
    auto parent = makeList(u"p"_qs);
    auto list = makeList(u"l"_qs);
    list->setAutoSaveEnabled(false);
    list->setNotes(u"old"_qs);
    list->setAutoSaveEnabled(true);

    ListModalProperties values(ListModalMode::edit(list.get()));
    values.title = u"Groceries"_qs;
    values.notes.clear();
    values.color = ColorAsset::vividPink;
    values.parent = parent.get();
    values.icon = Icon::emoji(u"🥕"_qs);
    values.cover = Cover{u"Ann"_qs, std::nullopt, CoverSource::urlString(u"https://img.test/1.jpg"_qs)};

    QSignalSpy titles(list.get(), &List::titleChanged);
    values.applyTo(*list);
    EXPECT_EQ(list->title(), u"Groceries"_qs);
    EXPECT_FALSE(list->notes().has_value()); // empty notes are stored as none
    EXPECT_EQ(list->color(), ColorAsset::vividPink);
    EXPECT_EQ(list->parentList(), parent.get());
    EXPECT_EQ(list->parentId(), std::optional<QString>(u"p"_qs));
    EXPECT_EQ(list->icon(), values.icon);
    EXPECT_EQ(list->cover(), values.cover);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(ListModalProperties(ListModalMode::edit(list.get())), values);

    values.notes = u"   "_qs; // spaces are not empty
    values.applyTo(*list);
    EXPECT_EQ(list->notes(), std::optional<QString>(u"   "_qs));
    EXPECT_EQ(titles.count(), 1); // unchanged title, no notification
}

TEST_F(ListModal, CreationValues)
{
    auto parent = makeList(u"p"_qs);
    ListModalProperties values(ListModalMode::create(parent.get()));
    values.title = u"Trip"_qs;
    const List::Init first = values.creationInit();
    const List::Init second = values.creationInit();
    EXPECT_EQ(first.id.size(), 36);
    EXPECT_EQ(first.id, first.id.toLower());
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.parentList, parent.get());
    EXPECT_EQ(first.title, u"Trip"_qs);
    EXPECT_FALSE(first.notes.has_value());
    EXPECT_EQ(first.color, parent->color());
    values.notes = u"pack"_qs;
    EXPECT_EQ(values.creationInit().notes, std::optional<QString>(u"pack"_qs));
}
