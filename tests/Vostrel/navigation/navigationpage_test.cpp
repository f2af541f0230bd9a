#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/sidebarlayout.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

std::unique_ptr<List> makeList(const QString &id)
{
    List::Init init;
    init.id = id;
    return std::make_unique<List>(init);
}

QStringList ids(const QList<NavigationPage> &pages)
{
    QStringList result;
    for (const NavigationPage &page : pages)
        result.append(page.id());
    return result;
}

NavigationPage page(const char *id)
{
    return *NavigationPage::builtInPage(QString::fromLatin1(id));
}

} // namespace

TEST(NavigationPage, BuiltInIdsTitlesAndFeatures)
{
    struct Case
    {
        const char *id;
        const char *title;
        const char *symbol;
        QList<Feature> features;
    };
    const QList<Case> cases{
        {"today", "Today", "ryx.sun.fill", {Feature::tasks}},
        {"upcoming", "Upcoming", "ryx.arrow.right.circle.fill", {Feature::tasks}},
        {"overdue", "Overdue", "ryx.alarm.fill", {Feature::tasks}},
        {"all", "Tasks", "ryx.checkmark.square.fill", {Feature::tasks}},
        {"inbox", "Inbox", "ryx.tray.full.fill", {Feature::tasks}},
        {"notes", "Notes", "ryx.notebook.fill", {Feature::notes}},
        {"calendar", "Calendar", "ryx.calendar.fill", {Feature::calendar}},
        {"analytics", "Analytics", "ryx.chart.bar.fill", {Feature::timeTracking}},
    };
    for (const Case &c : cases) {
        const auto found = NavigationPage::builtInPage(QString::fromLatin1(c.id));
        ASSERT_TRUE(found) << c.id;
        EXPECT_EQ(found->id(), QString::fromLatin1(c.id));
        EXPECT_EQ(found->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(found->icon(), Icon::symbol(QString::fromLatin1(c.symbol))) << c.id;
        EXPECT_EQ(found->requiredFeatures(), c.features) << c.id;
    }
    EXPECT_FALSE(NavigationPage::builtInPage(u"tasks"));
    EXPECT_FALSE(NavigationPage::builtInPage(u"0b5c-list-id"));
    EXPECT_EQ(NavigationPage::builtInPages().size(), 11);
}

TEST(NavigationPage, RecordPagesCompareByIdAndCarryTheirCollection)
{
    auto first = makeList(QStringLiteral("L1"));
    auto second = makeList(QStringLiteral("L1"));
    const NavigationPage a = NavigationPage::items(ItemCollection::list(first.get()));
    const NavigationPage b = NavigationPage::items(ItemCollection::list(second.get()));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.id(), u"L1");
    EXPECT_EQ(a.icon(), Icon::symbol(QStringLiteral("ryx.checklist.fill")));
    EXPECT_FALSE(a.pickerIcon());
    EXPECT_EQ(a.collection()->summary(), QString());
    EXPECT_EQ(a.requiredFeatures(), (QList<Feature>{Feature::tasks, Feature::notes}));

    Note note(std::nullopt, std::nullopt, QString(), QString());
    const NavigationPage loose = NavigationPage::note(&note);
    const NavigationPage fromInbox = NavigationPage::note(&note, ItemCollection::inbox());
    EXPECT_NE(loose, fromInbox);
    EXPECT_EQ(loose.id(), u"notes." + note.id());
    EXPECT_EQ(fromInbox.id(), u"notes." + note.id() + u"@inbox");
    EXPECT_EQ(loose.title(), u"Untitled");
    EXPECT_TRUE(fromInbox.acceptedDropTypes().isEmpty());
    EXPECT_EQ(page("inbox").acceptedDropTypes().size(), 2);
    EXPECT_EQ(page("calendar").transferData(), QByteArray("calendar"));
}

TEST(NavigationTab, ReplacingAPaneOfAnotherIdChangesNothing)
{
    NavigationTab tab(TabPane::make(page("today")));
    QSignalSpy panes(&tab, &NavigationTab::panesChanged);
    tab.replacePane(TabPane::make(page("inbox")));
    EXPECT_EQ(panes.count(), 0);
    TabPane same = tab.panes().first();
    tab.replacePane(same);
    EXPECT_EQ(panes.count(), 0);
    same.page = page("inbox");
    tab.replacePane(same);
    EXPECT_EQ(panes.count(), 1);
    EXPECT_EQ(tab.panes().first().page, page("inbox"));
}

TEST(SidebarLayout, OrdersMissingPagesAfterTheirDefaultNeighbours)
{
    const QList<std::pair<QStringList, QStringList>> cases{
        {{},
         {"today", "upcoming", "thisWeek", "overdue", "inbox", "all", "notes", "calendar", "analytics", "agenda",
          "completed"}},
        {{"inbox", "today"},
         {"inbox", "all", "notes", "calendar", "analytics", "agenda", "completed", "today", "upcoming", "thisWeek",
          "overdue"}},
        {{"completed", "today"},
         {"completed", "today", "upcoming", "thisWeek", "overdue", "inbox", "all", "notes", "calendar", "analytics",
          "agenda"}},
        {{"some-list-id", "agenda"},
         {"today", "upcoming", "thisWeek", "overdue", "inbox", "all", "notes", "calendar", "analytics", "agenda",
          "completed"}},
    };
    for (const auto &[order, expected] : cases)
        EXPECT_EQ(ids(SidebarLayout::orderedPages(order)), expected) << order.join(u',').toStdString();
}

TEST(SidebarLayout, PlacementsAndMoves)
{
    SidebarLayout layout;
    layout.placements.insert(QStringLiteral("all"), SidebarPlacement::more);
    EXPECT_EQ(layout.placement(page("all")), SidebarPlacement::sidebar);
    EXPECT_EQ(layout.placement(page("agenda")), SidebarPlacement::hidden);

    layout.pageOrder = {QStringLiteral("some-list-id")};
    layout.movePage(page("today"), std::nullopt);
    EXPECT_EQ(layout.pageOrder.last(), u"today");
    EXPECT_FALSE(layout.pageOrder.contains(u"some-list-id"));

    // Sidebar page onto a hidden one: refused, order left exactly as stored.
    layout.pageOrder = {QStringLiteral("x"), QStringLiteral("all")};
    EXPECT_FALSE(layout.movePage(page("all"), page("agenda")));
    EXPECT_EQ(layout.pageOrder, (QStringList{"x", "all"}));

    // The first four built-in pages are all hidden, so they move among themselves.
    SidebarLayout up;
    ASSERT_TRUE(up.movePage(page("overdue"), page("upcoming")));
    EXPECT_EQ(up.pageOrder.mid(0, 4), (QStringList{"today", "overdue", "upcoming", "thisWeek"}));
    SidebarLayout down;
    ASSERT_TRUE(down.movePage(page("upcoming"), page("overdue")));
    EXPECT_EQ(down.pageOrder.mid(0, 4), (QStringList{"today", "thisWeek", "overdue", "upcoming"}));
}

// One entry written by a newer version must not cost the user the rest of the layout, and
// goes back to the settings as it was.
TEST(SidebarLayout, UnreadableEntriesAreSkippedAndKept)
{
    const QJsonObject stored = QJsonDocument::fromJson(R"({
        "placements": {"agenda": "more", "today": "pinned"},
        "pageOrder": ["inbox", "today"],
        "collapsedSections": ["agents", "favourites"]})")
                                   .object();
    const auto layout = SidebarLayout::fromJson(stored);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->placements.value(QStringLiteral("agenda")), SidebarPlacement::more);
    EXPECT_FALSE(layout->placements.contains(QStringLiteral("today")));
    EXPECT_EQ(layout->collapsedSections, QSet<SidebarSection>{SidebarSection::agents});
    EXPECT_EQ(layout->pageOrder, (QStringList{"inbox", "today"}));

    const QJsonObject written = layout->toJson();
    EXPECT_EQ(written.value(u"placements").toObject().value(u"today").toString(), u"pinned");
    EXPECT_TRUE(written.value(u"collapsedSections").toArray().contains(QStringLiteral("favourites")));

    EXPECT_FALSE(SidebarLayout::fromJson(QJsonObject{{"placements", QJsonObject()}}).has_value());
}
