// The new-tab button and its page picker: what it offers, for which query, and where a picked
// page opens.
#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/ui/presentation/custompopover.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/toolbarnewtabbutton.h"
#include "Vostrel/ui/window/toolbarnewtabpopover.h"

#include "Vostrel/values/theme.h"
#include "support/expectsoon.h"

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using namespace Vostrel;

namespace {

class ToolbarNewTabTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        home = addList(QStringLiteral("a-home"), QStringLiteral("Home"));
        untitled = addList(QStringLiteral("c-untitled"), QString());
        garden = addChild(QStringLiteral("b-garden"), QStringLiteral("Garden"), home);
        second = addAgent(QStringLiteral("agent-2"), QStringLiteral("2"), QStringLiteral("Scout"));
        first = addAgent(QStringLiteral("agent-1"), QStringLiteral("1"), QString());
        older = addTitledNote(QStringLiteral("Garden plan"), 100);
        newer = addTitledNote(QStringLiteral("Shopping"), 300);
        blank = addTitledNote(QString(), 200);
    }

    List *addChild(const QString &id, const QString &title, List *parent)
    {
        List::Init init;
        init.id = id;
        init.title = title;
        init.rank = id;
        init.workspaceId = workspaceId;
        init.parentList = parent;
        auto list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        return data.addList(std::move(list));
    }

    Agent *addAgent(const QString &id, const QString &rank, const QString &name)
    {
        auto agent = std::make_unique<Agent>(id);
        agent->setAutoSaveEnabled(false);
        agent->setRank(rank);
        agent->setName(name);
        return data.addAgent(std::move(agent));
    }

    Note *addTitledNote(const QString &title, qint64 changedSeconds)
    {
        Note *note = addNote();
        note->setTitle(title);
        note->setUpdatedAt(Platform::Date::fromSecondsSinceEpoch(double(changedSeconds)));
        return note;
    }

    QList<NavigationPage> offered(const QString &query) const
    {
        return ToolbarNewTabPopover::pages(navigation.get(), &features, &data, query);
    }

    static QStringList titles(const QList<NavigationPage> &pages)
    {
        QStringList result;
        for (const NavigationPage &page : pages)
            result.append(page.title());
        return result;
    }

    QStringList fixedTitles(const QString &query) const { return titles(navigation->pages(query)); }

    List *home = nullptr;
    List *untitled = nullptr;
    List *garden = nullptr;
    Agent *first = nullptr;
    Agent *second = nullptr;
    Note *older = nullptr;
    Note *newer = nullptr;
    Note *blank = nullptr;
};

TEST_F(ToolbarNewTabTest, WithoutAQueryTheSidebarsPagesComeFirstThenTheListsInOutlineOrderThenTheAgents)
{
    const QStringList expected = fixedTitles(QString())
        + QStringList{u"Home"_qs, u"Garden"_qs, u"New List"_qs, u"New Agent"_qs, u"Scout"_qs};
    EXPECT_EQ(titles(offered(QString())), expected);
    ASSERT_FALSE(fixedTitles(QString()).isEmpty());
    // Notes only ever come with a query.
    for (const NavigationPage &page : offered(QString()))
        EXPECT_NE(page.kind(), NavigationPage::Kind::note) << page.title().toStdString();
}

TEST_F(ToolbarNewTabTest, AQueryNarrowsEveryKindByItsTitleAndAddsTheNotesNewestFirst)
{
    struct Case
    {
        const char *query;
        QStringList candidates; // after the fixed pages for the query
    };
    const Case cases[] = {
        {"GARDEN", {u"Garden"_qs, u"Garden plan"_qs}},
        {"new", {u"New List"_qs, u"New Agent"_qs}},
        {"untitled", {u"Untitled"_qs}},
        {"o", {u"Home"_qs, u"Scout"_qs, u"Shopping"_qs}},
        {"a", {u"Garden"_qs, u"New Agent"_qs, u"Garden plan"_qs}},
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        const QString query = QString::fromLatin1(c.query);
        EXPECT_EQ(titles(offered(query)), fixedTitles(query) + c.candidates) << c.query;
    }
    // Among several notes the latest change leads.
    const QList<NavigationPage> all = offered(u"n"_qs);
    QStringList notes;
    for (const NavigationPage &page : all) {
        if (page.kind() == NavigationPage::Kind::note)
            notes.append(page.title());
    }
    EXPECT_EQ(notes, (QStringList{u"Shopping"_qs, u"Untitled"_qs, u"Garden plan"_qs}));
}

TEST_F(ToolbarNewTabTest, FeatureSwitchesDecideWhichListsAndNotesAreOffered)
{
    disable({Feature::tasks, Feature::notes});
    EXPECT_EQ(titles(offered(QString())), fixedTitles(QString()) + QStringList({u"New Agent"_qs, u"Scout"_qs}));
    EXPECT_EQ(titles(offered(u"garden"_qs)), fixedTitles(u"garden"_qs));

    // Notes alone still bring the lists (they hold notes).
    disable({Feature::tasks});
    EXPECT_EQ(titles(offered(u"garden"_qs)), fixedTitles(u"garden"_qs) + QStringList({u"Garden"_qs, u"Garden plan"_qs}));
    disable({Feature::notes});
    EXPECT_EQ(titles(offered(u"garden"_qs)), fixedTitles(u"garden"_qs) + QStringList{u"Garden"_qs});

    // A note in the trash is not offered.
    disable({});
    older->setDeletedAt(Platform::Date::fromSecondsSinceEpoch(500));
    EXPECT_EQ(titles(offered(u"plan"_qs)), fixedTitles(u"plan"_qs));
}

TEST_F(ToolbarNewTabTest, ThePickerSearchesAsTheUserTypesAndReturnHandsOverTheHighlightedPage)
{
    std::optional<NavigationPage> chosen;
    ToolbarNewTabPopover picker(navigation.get(), &features, &data,
                                [&chosen](const NavigationPage &page) { chosen = page; });
    EXPECT_EQ(picker.entries(), offered(QString()));
    EXPECT_EQ(picker.searchField()->placeholderText(), u"Search");
    EXPECT_EQ(picker.width(), ToolbarNewTabPopover::pickerWidth);

    picker.searchField()->setText(u"scou"_qs);
    ASSERT_EQ(picker.entries().size(), 1);
    QTest::keyClick(picker.searchField(), Qt::Key_Return);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, NavigationPage::agent(second));

    picker.searchField()->setText(u"garden"_qs);
    QTest::keyClick(picker.searchField(), Qt::Key_Down);
    QTest::keyClick(picker.searchField(), Qt::Key_Return);
    EXPECT_EQ(*chosen, NavigationPage::note(older));

    // For a person to look at: every kind of page, in both schemes, on a card's colour.
    const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
    for (const auto &[scheme, query, name] :
         {std::tuple{ColorScheme::light, u""_qs, "newtabpicker-light.png"},
          std::tuple{ColorScheme::dark, u""_qs, "newtabpicker-dark.png"},
          std::tuple{ColorScheme::dark, u"a"_qs, "newtabpicker-query-dark.png"}}) {
        Theme::setScheme(&picker, scheme);
        picker.searchField()->setText(query);
        QImage image(picker.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Theme::named(u"Background1", scheme));
        picker.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(image.save(dir + u'/' + QString::fromLatin1(name)));
    }
}

TEST_F(ToolbarNewTabTest, TheButtonAsksForANewTabAtTheEndAndThePickedPageOpensThere)
{
    navigation->setCurrentPage(page("today"));
    Toolbar toolbar({navigation.get(), tasks.get(), &data, &workspaces, &features});
    toolbar.resize(1000, Toolbar::stripHeight);
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    ToolbarNewTabButton *button = toolbar.newTabButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->symbol(), u"ryx.plus.fill");
    EXPECT_EQ(button->helpText(), u"New Tab");

    // A pending placement of another kind becomes the end; the end stays as it is.
    navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::split);
    QSignalSpy changes(navigation.get(), &NavigationManager::newTabPlacementChanged);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(navigation->newTabPlacement(), NavigationManager::NewTabPlacement::end);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(button->isHighlighted());

    // The picker hangs below the button while the placement is pending.
    EXPECT_SOON(button->popover()->controller());
    ASSERT_TRUE(button->popover()->controller()->panel());
    auto *picker = button->popover()->controller()->panel()->findChild<ToolbarNewTabPopover *>();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->searchField()->text().isEmpty());
    const qsizetype before = navigation->tabs().size();
    picker->pick(NavigationPage::items(ItemCollection::list(garden)));
    EXPECT_EQ(navigation->tabs().size(), before + 1);
    EXPECT_EQ(shownIds().last(), garden->id());
    EXPECT_EQ(navigation->selectedTab(), navigation->tabs().last());
    // Picking closes the picker, which clears the placement once it has gone.
    EXPECT_SOON(!navigation->hasNewTabPlacement());
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->popover()->controller());
}

} // namespace
