#include "Vostrel/navigation/itemcollection.h"

#include "Vostrel/records/list.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;

namespace {

std::unique_ptr<List> makeList(const QString &id, const QString &title, std::optional<Icon> icon = std::nullopt)
{
    List::Init init;
    init.id = id;
    init.title = title;
    init.icon = icon;
    auto list = std::make_unique<List>(init);
    list->setAutoSaveEnabled(false);
    return list;
}

} // namespace

TEST(ItemCollection, BuiltInCollectionsHaveTheirTitlesAndDistinctSymbols)
{
    struct Case
    {
        ItemCollection collection;
        QString title;
    };
    const Case cases[] = {
        {ItemCollection::scheduled(DateScope::today), QStringLiteral("Today")},
        {ItemCollection::scheduled(DateScope::upcoming), QStringLiteral("Upcoming")},
        {ItemCollection::scheduled(DateScope::thisWeek), QStringLiteral("This Week")},
        {ItemCollection::scheduled(DateScope::overdue), QStringLiteral("Overdue")},
        {ItemCollection::tasks(), QStringLiteral("Tasks")},
        {ItemCollection::inbox(), QStringLiteral("Inbox")},
        {ItemCollection::agenda(), QStringLiteral("Agenda")},
        {ItemCollection::completed(), QStringLiteral("Completed")},
        {ItemCollection::notes(), QStringLiteral("Notes")},
    };
    QSet<QString> symbols;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(c.collection.title(), c.title);
        const Icon icon = c.collection.icon();
        EXPECT_EQ(icon.kind(), Icon::Kind::symbol);
        EXPECT_TRUE(icon.text().startsWith(QStringLiteral("ryx.")));
        symbols.insert(icon.text());
    }
    EXPECT_EQ(symbols.size(), static_cast<qsizetype>(std::size(cases)));
}

TEST(ItemCollection, ListCollectionFollowsTheListsTitleAndIcon)
{
    auto list = makeList(QStringLiteral("l1"), QStringLiteral("Groceries"), Icon::emoji(QStringLiteral("🥕")));
    const ItemCollection collection = ItemCollection::list(list.get());
    EXPECT_EQ(collection.title(), QStringLiteral("Groceries"));
    EXPECT_EQ(collection.icon(), Icon::emoji(QStringLiteral("🥕")));

    list->setTitle(QString());
    list->setIcon(std::nullopt);
    EXPECT_EQ(collection.title(), QStringLiteral("New List"));
    EXPECT_EQ(collection.icon(), Icon::symbol(QStringLiteral("ryx.checklist.fill")));
}

TEST(ItemCollection, ListWhoseObjectIsGoneStillAnswersAndCompares)
{
    auto list = makeList(QStringLiteral("gone"), QStringLiteral("Old"));
    const ItemCollection collection = ItemCollection::list(list.get());
    list.reset();
    EXPECT_EQ(collection.listObject(), nullptr);
    EXPECT_EQ(collection.listId(), QStringLiteral("gone"));
    EXPECT_EQ(collection.title(), QStringLiteral("New List"));
    EXPECT_EQ(collection.icon(), Icon::symbol(QStringLiteral("ryx.checklist.fill")));
    auto again = makeList(QStringLiteral("gone"), QStringLiteral("New"));
    EXPECT_EQ(collection, ItemCollection::list(again.get()));
}

TEST(ItemCollection, EqualityByCaseScopeAndListId)
{
    auto a = makeList(QStringLiteral("same"), QStringLiteral("A"));
    auto b = makeList(QStringLiteral("same"), QStringLiteral("B"));
    auto c = makeList(QStringLiteral("other"), QStringLiteral("A"));

    EXPECT_EQ(ItemCollection::list(a.get()), ItemCollection::list(b.get()));
    EXPECT_NE(ItemCollection::list(a.get()), ItemCollection::list(c.get()));
    EXPECT_EQ(ItemCollection::scheduled(DateScope::today), ItemCollection::scheduled(DateScope::today));
    EXPECT_NE(ItemCollection::scheduled(DateScope::today), ItemCollection::scheduled(DateScope::overdue));
    EXPECT_EQ(ItemCollection::inbox(), ItemCollection::inbox());
    EXPECT_NE(ItemCollection::inbox(), ItemCollection::tasks());
    EXPECT_NE(ItemCollection::list(a.get()), ItemCollection::tasks());
    EXPECT_EQ(ItemCollection::inbox().listId(), std::nullopt);
    EXPECT_EQ(ItemCollection::inbox().dateScope(), std::nullopt);
}
