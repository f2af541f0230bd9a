#include "NoteEditor/editor/noteeditor.h"
#include "NoteEditor/editor/noteeditorcontroller.h"
#include "NoteEditor/store/notestore.h"
#include "NoteEditor/store/wordcount.h"
#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/taskmodalmode.h"
#include "platform/date.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/window/placeholdersheets.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/notesview.h"
#include "Vostrel/ui/window/pagesplitcontainer.h"
#include "Vostrel/ui/window/pageview.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

using namespace Vostrel;

namespace {

class NotesViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        data = application.dataManager();
        navigation = application.navigationManager();
        store = data->noteStore();
        ASSERT_TRUE(store);
        List::Init init;
        init.id = QStringLiteral("list-garden");
        init.title = QStringLiteral("Garden");
        init.rank = QStringLiteral("m");
        init.color = ColorAsset::vividLimeGreen;
        auto list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        garden = data->addList(std::move(list));
        Q_EMIT data->allListsChanged();
    }

    void TearDown() override
    {
        window.reset();
        application.prepareForQuit();
    }

    QUuid makeNote(const QString &markdown, List *list = nullptr)
    {
        const QUuid id = store->create(markdown);
        EXPECT_FALSE(id.isNull());
        if (Note *note = data->findNote(id); note && list)
            note->setListId(list->id());
        return id;
    }

    void openWindow()
    {
        window = std::make_unique<MainNavigationWindow>(application);
        // The task sheet's own view comes later; a labelled stand-in keeps its request open.
        placeholderSheets(window->modalPresenters());
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->navigationView()->isContentShown(); }, 10000));
        QApplication::processEvents();
    }

    NotesView *shownNotes() const
    {
        PageView *page = window->navigationView()->pageView();
        return page ? page->notesView() : nullptr;
    }

    QList<NotesView *> splitNotes() const { return window->findChildren<NotesView *>(); }

    void save(const QString &name)
    {
        const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
        window->grab().save(dir + u'/' + name);
    }

    QTemporaryDir folder;
    Application application;
    DataManager *data = nullptr;
    NavigationManager *navigation = nullptr;
    NoteEditor::NoteStore *store = nullptr;
    List *garden = nullptr;
    std::unique_ptr<MainNavigationWindow> window;
};

} // namespace

TEST_F(NotesViewTest, NotePageShowsTheEditorAndTypingReachesTheStore)
{
    const QUuid id = makeNote(QStringLiteral("# Seeds\nTomatoes and beans\n"), garden);
    openWindow();
    navigation->openNote(id);
    QApplication::processEvents();

    NotesView *notes = shownNotes();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->noteID(), id);
    QPlainTextEdit *text = notes->editor()->textEdit();
    EXPECT_EQ(text->toPlainText(), *store->markdown(id));
    EXPECT_EQ(notes->editor()->wordCount(), 4); // the title's word counts too

    // Typing at the end of the text goes through the window, as a person's keys arrive.
    text->setFocus();
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    for (const char key : std::string_view("Peas too"))
        QTest::keyClick(window->windowHandle(), key);
    ASSERT_TRUE(store->markdown(id));
    EXPECT_TRUE(store->markdown(id)->contains(QStringLiteral("Peas too")));
    EXPECT_TRUE(data->findNote(id)->markdown().contains(QStringLiteral("Peas too")));
    EXPECT_EQ(notes->editor()->wordCount(), 6);
    // The space bar typed a space: no new item was made on a note page.
    EXPECT_FALSE(application.taskManager()->taskModalMode().has_value());

    // A change made elsewhere (an agent's edit) shows in the open editor.
    ASSERT_TRUE(store->update(id, QStringLiteral("# Seeds\nOnly carrots\n")));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("# Seeds\nOnly carrots\n"));

    for (const auto &[scheme, name] : {std::pair{ColorScheme::light, "notesview-light.png"},
                                       std::pair{ColorScheme::dark, "notesview-dark.png"}}) {
        Theme::setScheme(window.get(), scheme);
        // The view learns of the appearance from its repaint, then evaluates again.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return notes->palette().color(QPalette::Text) == Theme::primary(scheme); }, 5000));
        ASSERT_FALSE(notes->editor()->crumbs().isEmpty());
        EXPECT_TRUE(notes->editor()->crumbs().first()->isVisible());
        save(QString::fromLatin1(name));
    }
}

TEST_F(NotesViewTest, BreadcrumbRootFollowsCollectionThenListThenInboxOrNotes)
{
    const QUuid listed = makeNote(QStringLiteral("# In the garden\n"), garden);
    const QUuid loose = makeNote(QStringLiteral("# Loose\n"));
    openWindow();

    struct Case
    {
        const char *name;
        QUuid note;
        std::optional<ItemCollection> collection;
        QString root;
    };
    const Case cases[] = {
        {"opened from a collection", listed, ItemCollection::scheduled(DateScope::upcoming), QStringLiteral("Upcoming")},
        {"in a list, opened from the sidebar", listed, std::nullopt, QStringLiteral("Garden")},
        {"in no list", loose, std::nullopt, QStringLiteral("Inbox")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NotesView view(navigation, c.note, c.collection, 20, 7.5);
        EXPECT_EQ(view.rootPage().title(), c.root);
        const QList<QToolButton *> crumbs = view.editor()->crumbs();
        ASSERT_FALSE(crumbs.isEmpty());
        EXPECT_EQ(crumbs.first()->text(), c.root);
        EXPECT_FALSE(view.editor()->configuration().rootIcon.isNull());
    }

    // A click on the root crumb makes the root page current.
    {
        NotesView view(navigation, listed, ItemCollection::scheduled(DateScope::upcoming), 20, 7.5);
        view.editor()->crumbs().first()->click();
        ASSERT_TRUE(navigation->focusedPane());
        EXPECT_EQ(navigation->focusedPane()->page, NavigationPage::items(ItemCollection::scheduled(DateScope::upcoming)));
    }

    // The list's icon is drawn in the list's colour, a built-in root's in the first colour.
    const auto strongest = [](const QImage &icon) {
        QColor best(Qt::transparent);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (icon.pixelColor(x, y).alpha() > best.alpha())
                    best = icon.pixelColor(x, y);
        return best;
    };
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
               && std::abs(a.blue() - b.blue()) <= 12;
    };
    {
        NotesView listRoot(navigation, listed, std::nullopt, 20, 7.5);
        const QColor green = color(ColorAsset::vividLimeGreen, Theme::scheme(&listRoot));
        const QColor drawn = strongest(listRoot.editor()->configuration().rootIcon);
        EXPECT_GE(drawn.alpha(), 128);
        EXPECT_TRUE(near(drawn, green)) << drawn.name().toStdString() << " vs " << green.name().toStdString();
        NotesView inboxRoot(navigation, loose, std::nullopt, 20, 7.5);
        const QColor first = color(ColorAsset::primary, Theme::scheme(&inboxRoot));
        EXPECT_TRUE(near(strongest(inboxRoot.editor()->configuration().rootIcon), first));
    }

    // A deleted list no longer roots the note; with the tasks feature off the root is Notes.
    garden->setDeletedAt(Platform::Date::now());
    {
        NotesView view(navigation, listed, std::nullopt, 20, 7.5);
        EXPECT_EQ(view.rootPage().title(), QStringLiteral("Inbox"));
    }
    UserProfile profile;
    UserPreferences preferences = profile.preferences();
    preferences.disabledFeatures = {Feature::tasks};
    profile.setPreferences(preferences);
    data->featureManager()->setProfile(&profile);
    {
        NotesView view(navigation, listed, std::nullopt, 20, 7.5);
        EXPECT_EQ(view.rootPage(), NavigationPage::items(ItemCollection::notes()));
        EXPECT_EQ(view.editor()->crumbs().first()->text(), QStringLiteral("Notes"));
    }
    data->featureManager()->setProfile(nullptr);
}

TEST_F(NotesViewTest, BreadcrumbOpensAParentPage)
{
    const QUuid parent = makeNote(QStringLiteral("# Plans\n"), garden);
    const QUuid child = store->create(QStringLiteral("# Beds\n"), parent);
    openWindow();
    navigation->openNote(child);
    QApplication::processEvents();
    NotesView *notes = shownNotes();
    ASSERT_TRUE(notes);
    const QList<QToolButton *> crumbs = notes->editor()->crumbs();
    ASSERT_EQ(crumbs.size(), 2); // root, then the parent page
    EXPECT_EQ(crumbs.at(1)->text(), QStringLiteral("Plans"));
    crumbs.at(1)->click();
    QApplication::processEvents();
    ASSERT_TRUE(shownNotes());
    EXPECT_EQ(shownNotes()->noteID(), parent);
}

TEST_F(NotesViewTest, OnlyTheFocusedNoteAnswersTheSharedController)
{
    const QUuid left = makeNote(QStringLiteral("# Left\n"));
    const QUuid right = makeNote(QStringLiteral("# Right\n"));
    openWindow();
    navigation->openNote(left);
    NavigationTab *tab = navigation->selectedTab();
    ASSERT_TRUE(tab);
    navigation->addSplitPane(TabPane::make(NavigationPage::note(data->findNote(right))), tab, true);
    QApplication::processEvents();
    ASSERT_TRUE(window->navigationView()->pageSplit());

    const auto viewOf = [this](const QUuid &id) -> NotesView * {
        for (NotesView *view : splitNotes())
            if (view->noteID() == id)
                return view;
        return nullptr;
    };
    ASSERT_TRUE(viewOf(left) && viewOf(right));
    NoteEditor::NoteEditorController *shared = &application.notesManager()->editorController();
    // The new pane has the focus.
    EXPECT_EQ(viewOf(right)->editorController(), shared);
    EXPECT_EQ(viewOf(left)->editorController(), nullptr);

    const auto childrenOf = [this](const QUuid &id) {
        int count = 0;
        for (const NoteEditor::NoteSummary &summary : store->allSummaries())
            count += summary.parentID() == id;
        return count;
    };
    // "New Note" on a focused note page asks that note's editor for a sub-page.
    application.notesManager()->createNote(nullptr);
    EXPECT_EQ(childrenOf(right), 1);
    EXPECT_EQ(childrenOf(left), 0);

    // Focusing the other pane moves the controller on the next evaluation.
    navigation->focusPane(tab->panes().first().id, tab);
    QApplication::processEvents();
    EXPECT_EQ(viewOf(left)->editorController(), shared);
    EXPECT_EQ(viewOf(right)->editorController(), nullptr);
    application.notesManager()->createNote(nullptr);
    EXPECT_EQ(childrenOf(left), 1);
    EXPECT_EQ(childrenOf(right), 1);
}

TEST_F(NotesViewTest, LayoutFollowsTheScreenWidth)
{
    struct Case
    {
        double screen;
        double contentMaxWidth;
    };
    for (const Case c : {Case{1600, 565}, Case{1699, 565}, Case{1700, 635}, Case{1728, 635}, Case{0, 565}}) {
        SCOPED_TRACE(c.screen);
        const NoteEditor::NoteEditorLayout layout = NotesView::editorLayout(c.screen, 20, 7.5, ColorScheme::light);
        EXPECT_EQ(layout.contentMaxWidth, c.contentMaxWidth);
        EXPECT_EQ(layout.horizontalPadding, 27.5);
        EXPECT_EQ(layout.topPadding, 50);
        EXPECT_TRUE(layout.showsWordCount);
        EXPECT_EQ(layout.backgroundColor, Theme::named(u"SourceBackgroundInverted", ColorScheme::light));
    }
    // The view reads the width each time it evaluates.
    const QUuid id = makeNote(QStringLiteral("# Wide\n"));
    NotesView view(navigation, id, std::nullopt, 20, 7.5);
    view.setScreenWidthSource([] { return 1728.0; });
    EXPECT_EQ(view.editor()->configuration().layout.contentMaxWidth, 635);
    view.setScreenWidthSource([] { return 1600.0; });
    EXPECT_EQ(view.editor()->configuration().layout.contentMaxWidth, 565);
}

TEST_F(NotesViewTest, GroupingLinesOpensTheTaskModalAndTheMadeTaskTakesThem)
{
    const QUuid id = makeNote(QStringLiteral("# Shopping\n- [x] Milk\n- [ ] Bread\nKeep this\n"), garden);
    openWindow();
    navigation->openNote(id);
    QApplication::processEvents();
    NotesView *notes = shownNotes();
    ASSERT_TRUE(notes);
    QPlainTextEdit *text = notes->editor()->textEdit();
    QTextCursor cursor(text->document()->findBlockByNumber(1));
    cursor.setPosition(text->document()->findBlockByNumber(2).position() + 3, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);

    notes->editor()->groupSelectionIntoTask();
    TaskManager *tasks = application.taskManager();
    ASSERT_TRUE(tasks->blocksBeingGrouped().has_value());
    const QList<Subtask> subtasks = tasks->blocksBeingGrouped()->subtasks;
    ASSERT_EQ(subtasks.size(), 2);
    EXPECT_EQ(subtasks.at(0).title(), QStringLiteral("Milk"));
    EXPECT_TRUE(subtasks.at(0).isCompleted());
    EXPECT_EQ(subtasks.at(1).title(), QStringLiteral("Bread"));
    EXPECT_FALSE(subtasks.at(1).isCompleted());
    EXPECT_NE(subtasks.at(0).id(), subtasks.at(1).id());
    ASSERT_TRUE(tasks->taskModalMode().has_value());
    const auto *create = std::get_if<TaskModalMode::Create>(&tasks->taskModalMode()->value);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->defaultList, garden);

    // The task was made: the grouped lines leave the note, the rest stays.
    tasks->finishGrouping();
    EXPECT_EQ(*store->markdown(id), QStringLiteral("# Shopping\nKeep this\n"));
}

TEST_F(NotesViewTest, TaskItemsComeFromWholeLines)
{
    using NoteEditor::NoteTaskItem;
    const QList<NoteTaskItem> items = NoteEditor::NoteEditor::taskItems(
        {QStringLiteral("- [ ] Water"), QStringLiteral("* [X] Weed"), QStringLiteral(""), QStringLiteral("1. Sow"),
         QStringLiteral("## Harvest"), QStringLiteral("  plain  "), QStringLiteral("- ")});
    const QList<NoteTaskItem> expected{{QStringLiteral("Water"), false}, {QStringLiteral("Weed"), true},
                                       {QStringLiteral("Sow"), false},   {QStringLiteral("Harvest"), false},
                                       {QStringLiteral("plain"), false}}; // an empty bullet is no item
    EXPECT_EQ(items, expected);
}

TEST_F(NotesViewTest, PageViewShowsANoteOnlyForAReadableIdAndPassesItsCollection)
{
    const QUuid id = makeNote(QStringLiteral("# Kept\n"));
    Note *note = data->findNote(id);
    ASSERT_TRUE(note);
    PageView withCollection(navigation, NavigationPage::note(note, ItemCollection::agenda()), std::nullopt);
    ASSERT_TRUE(withCollection.notesView());
    EXPECT_EQ(withCollection.notesView()->collection(), ItemCollection::agenda());
    EXPECT_EQ(withCollection.notesView()->rootPage().title(), ItemCollection::agenda().title());

    PageView without(navigation, NavigationPage::note(note), std::nullopt);
    ASSERT_TRUE(without.notesView());
    EXPECT_FALSE(without.notesView()->collection().has_value());

    // A note whose id is not a UUID leaves the card empty, and changing the page drops the view.
    Note broken(std::nullopt, std::nullopt, QStringLiteral("Broken"), QStringLiteral("# Broken\n"));
    broken.setId(QString());
    PageView empty(navigation, NavigationPage::note(&broken), std::nullopt);
    EXPECT_FALSE(empty.notesView());
    withCollection.setPage(NavigationPage::calendar());
    EXPECT_FALSE(withCollection.notesView());
}

TEST_F(NotesViewTest, SeededEditsAndOutsideChangesKeepEditorStoreAndRecordTheSame)
{
    const auto meaning = [](const QString &markdown) {
        std::vector<NoteEditor::Block> blocks = NoteEditor::blocksFromMarkdown(markdown);
        for (NoteEditor::Block &block : blocks)
            block.id = QUuid();
        return blocks;
    };
    for (const quint32 seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        const QUuid id = makeNote(QStringLiteral("# Soak\nfirst line\n"), garden);
        Note *record = data->findNote(id);
        ASSERT_TRUE(record);
        NotesView view(navigation, id, std::nullopt, 20, 7.5);
        view.resize(900, 700);
        view.show();
        QPlainTextEdit *text = view.editor()->textEdit();
        const QStringList words{QStringLiteral("seed"), QStringLiteral("beans"), QStringLiteral("\n- [ ] "),
                                QStringLiteral(" "), QStringLiteral("ünïcode"), QStringLiteral("🌱"),
                                QStringLiteral("\n")};
        for (int step = 0; step < 150; ++step) {
            const int length = int(text->toPlainText().size());
            switch (random.bounded(5)) {
            case 0:
            case 1: { // typing somewhere
                QTextCursor cursor = text->textCursor();
                cursor.setPosition(int(random.bounded(length + 1)));
                cursor.insertText(words.at(int(random.bounded(int(words.size())))));
                break;
            }
            case 2: { // deleting a stretch
                QTextCursor cursor = text->textCursor();
                const int from = int(random.bounded(length + 1));
                cursor.setPosition(from);
                cursor.setPosition(std::min(length, from + int(random.bounded(6))), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            }
            case 3: // an agent rewrites the note through the store
                store->update(id, QStringLiteral("# Soak\nagent %1\n").arg(step));
                break;
            case 4: // a sync brings another device's text into the record
                record->setMarkdown(QStringLiteral("# Soak\nsynced %1\n").arg(step));
                store->reload();
                break;
            }
            QApplication::processEvents();
            ASSERT_TRUE(store->markdown(id)) << "step " << step;
            // The store keeps the note as blocks and writes them back in its own form: the
            // editor's text must mean the same blocks, and the record hold the store's form.
            ASSERT_EQ(meaning(text->toPlainText()), meaning(*store->markdown(id))) << "step " << step;
            ASSERT_EQ(record->markdown(), *store->markdown(id)) << "step " << step;
            ASSERT_EQ(view.editor()->wordCount(),
                      NoteEditor::WordCount::countWords(NoteEditor::blocksFromMarkdown(text->toPlainText())));
        }
        // The note goes away under the open editor: no crash, nothing written back.
        ASSERT_TRUE(store->deleteNote(id));
        QApplication::processEvents();
        EXPECT_FALSE(store->markdown(id));
        EXPECT_FALSE(text->isVisible());
        EXPECT_FALSE(data->findNote(id));
    }
}
