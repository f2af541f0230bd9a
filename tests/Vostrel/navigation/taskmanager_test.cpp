#include "navigationfixture.h"

#include "Vostrel/navigation/taskordering.h"
#include "platform/analytics.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

struct TaskSpec
{
    const char *title = "";
    const char *rank = "";
    std::optional<qint64> dateSeconds;
    std::optional<Priority> priority;
    qint64 createdSeconds = 0;
};

} // namespace

class TaskManagerTest : public NavigationTest
{
protected:
    Task *addTask(const TaskSpec &spec, List *list = nullptr)
    {
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setTitle(QString::fromUtf8(spec.title));
        task->setRankInList(QString::fromLatin1(spec.rank));
        task->setRankInDate(QString::fromLatin1(spec.rank));
        task->setList(list);
        task->setListId(list ? std::optional<QString>(list->id()) : std::nullopt);
        if (spec.dateSeconds)
            task->setDate(Platform::Date::fromSecondsSinceEpoch(double(*spec.dateSeconds)));
        task->setPriority(spec.priority);
        task->setCreatedAt(Platform::Date::fromSecondsSinceEpoch(double(spec.createdSeconds)));
        return data.addTask(std::move(task));
    }

    static QStringList titles(const QList<Task *> &tasks)
    {
        QStringList result;
        for (const Task *task : tasks)
            result.append(task->title());
        return result;
    }

    void sortBy(TaskSort sort, const ItemCollection &collection)
    {
        ItemCollectionDisplay display;
        display.sort = sort;
        tasks->setCollectionDisplay(display, collection);
    }
};

TEST_F(TaskManagerTest, OrderingsBreakTiesByTheCollectionsRank)
{
    List *list = addList(QStringLiteral("L"));
    const ItemCollection inList = ItemCollection::list(list);
    QList<Task *> given{
        addTask({"b low", "3", 100, Priority::low, 5}, list),
        addTask({"a none", "1", std::nullopt, std::nullopt, 9}, list),
        addTask({"B crit", "2", 50, Priority::critical, 7}, list),
        addTask({"c imp", "0", 100, Priority::important, 1}, list),
        addTask({"", "4", std::nullopt, std::nullopt, 3}, list),
    };
    const QList<std::pair<TaskSort, QStringList>> cases{
        {TaskSort::date, {"B crit", "c imp", "b low", "a none", ""}},
        {TaskSort::creationDate, {"a none", "B crit", "b low", "", "c imp"}},
        {TaskSort::priority, {"B crit", "c imp", "b low", "a none", ""}},
        {TaskSort::title, {"", "a none", "B crit", "b low", "c imp"}},
    };
    for (const auto &[sort, expected] : cases)
        EXPECT_EQ(titles(TaskOrdering::sorted(given, sort, inList)), expected) << int(sort);

    // Titles equal but for case fall back to the rank; equal ranks keep the incoming order.
    Task *x = addTask({"Same", "9", std::nullopt, std::nullopt, 0}, list);
    Task *y = addTask({"same", "5", std::nullopt, std::nullopt, 0}, list);
    Task *z = addTask({"SAME", "5", std::nullopt, std::nullopt, 0}, list);
    EXPECT_EQ(TaskOrdering::sorted({x, y, z}, TaskSort::title, inList), (QList<Task *>{y, z, x}));

    // No sort chosen: the incoming order stays, ranks out of order or not.
    EXPECT_EQ(tasks->sortedTasks(given, inList), given);
    sortBy(TaskSort::title, inList);
    EXPECT_EQ(titles(tasks->sortedTasks(given, inList)).first(), QString());
}

TEST_F(TaskManagerTest, CompletedTasksAreNeverResortedAndGroupedTasksAreHidden)
{
    List *list = addList(QStringLiteral("L"));
    Task *a = addTask({"a", "1", std::nullopt, std::nullopt, 0}, list);
    Task *b = addTask({"b", "2", std::nullopt, std::nullopt, 0}, list);
    Task *c = addTask({"c", "3", std::nullopt, std::nullopt, 0}, list);
    const ItemCollection inList = ItemCollection::list(list);
    sortBy(TaskSort::title, ItemCollection::completed());
    a->setClosedAt(Platform::Date::fromSecondsSinceEpoch(10));
    c->setClosedAt(Platform::Date::fromSecondsSinceEpoch(20));
    EXPECT_EQ(tasks->visibleTasks(ItemCollection::completed()), (QList<Task *>{c, a}));
    a->setClosedAt(std::nullopt);
    c->setClosedAt(std::nullopt);

    tasks->setTasksBeingGrouped({b});
    EXPECT_EQ(tasks->visibleTasks(inList), (QList<Task *>{a, c}));
    tasks->setTasksBeingGrouped({});
    EXPECT_EQ(tasks->visibleTasks(inList), (QList<Task *>{a, b, c}));
}

TEST_F(TaskManagerTest, DisplaysAreCorrectedOnReadingAndKeptPerWorkspace)
{
    List *list = addList(QStringLiteral("L"));
    ItemCollectionDisplay kanbanByStatus;
    kanbanByStatus.layout = UILayout::kanban;
    kanbanByStatus.grouping = TaskGrouping::status;
    kanbanByStatus.filter.statusId = QStringLiteral("no-such-status");
    for (const ItemCollection &collection : {ItemCollection::inbox(), ItemCollection::scheduled(DateScope::today),
                                              ItemCollection::list(list)})
        tasks->setCollectionDisplay(kanbanByStatus, collection);

    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::inbox()).layout, UILayout::default_);
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::inbox()).grouping, TaskGrouping::status);
    EXPECT_FALSE(tasks->collectionDisplay(ItemCollection::scheduled(DateScope::today)).grouping);
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::list(list)).layout, UILayout::kanban);
    EXPECT_FALSE(tasks->collectionDisplay(ItemCollection::list(list)).filter.statusId);
    const QJsonObject stored = settings->value(ItemCollectionDisplay::settingsKey).toObject();
    EXPECT_EQ(stored[workspaceId][u"inbox"][u"layout"].toString(), u"kanban");

    tasks->setCollectionDisplay(ItemCollectionDisplay(), ItemCollection::inbox());
    EXPECT_FALSE(settings->value(ItemCollectionDisplay::settingsKey)[workspaceId].toObject().contains(u"inbox"));

    auto *other = new Workspace;
    other->setId(QStringLiteral("w2"));
    workspaces.setWorkspaces({workspace, other});
    workspaces.setActiveWorkspace(other);
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::list(list)), ItemCollectionDisplay());

    EXPECT_FALSE(tasks->allowsMixedContent(ItemCollection::tasks()));
    workspaces.setActiveWorkspace(workspace);
    EXPECT_FALSE(tasks->allowsMixedContent(ItemCollection::list(list))); // a board
    EXPECT_TRUE(tasks->allowsMixedContent(ItemCollection::inbox()));
    disable({Feature::notes});
    EXPECT_FALSE(tasks->allowsMixedContent(ItemCollection::inbox()));
}

// One display written by a newer version used to empty the whole map.
TEST_F(TaskManagerTest, AnUnreadableDisplayIsSkippedAndWrittenBackAsItWas)
{
    const QByteArray stored = R"({
        "w1": {"inbox": {"layout": "timeline"}, "today": {"layout": "default", "sort": "title"}},
        "w2": {"all": {"content": "notes"}}})";
    settings->setValue(ItemCollectionDisplay::settingsKey, QJsonDocument::fromJson(stored).object());
    makeManagers();
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::scheduled(DateScope::today)).sort, TaskSort::title);
    EXPECT_EQ(tasks->collectionDisplays().value(QStringLiteral("w2")).value(QStringLiteral("all")).content,
              ListContent::notes);

    ItemCollectionDisplay agenda;
    agenda.showsEmptyGroups = false;
    tasks->setCollectionDisplay(agenda, ItemCollection::agenda());
    const QJsonObject written = settings->value(ItemCollectionDisplay::settingsKey).toObject();
    EXPECT_EQ(written[u"w1"][u"inbox"].toObject(), (QJsonObject{{"layout", "timeline"}}));
    EXPECT_FALSE(written[u"w1"][u"agenda"][u"showsEmptyGroups"].toBool(true));
    EXPECT_EQ(written[u"w2"][u"all"][u"content"].toString(), u"notes");

    // The user's own choice for that page replaces the unreadable entry.
    tasks->setContent(ListContent::tasks, ItemCollection::inbox());
    EXPECT_EQ(settings->value(ItemCollectionDisplay::settingsKey)[u"w1"][u"inbox"][u"layout"].toString(), u"default");

    tasks->resetAfterSignOut(std::nullopt);
    EXPECT_EQ(settings->value(ItemCollectionDisplay::settingsKey), QJsonValue(QJsonObject()));
}

// A local store that has never had a workspace still keeps each page's layout choices, and
// they survive a restart; a workspace's own choices stay apart from them.
TEST_F(TaskManagerTest, DisplaysStickWithoutAnActiveWorkspace)
{
    workspaces.setWorkspaces({});
    ASSERT_FALSE(workspaces.activeWorkspace());
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::inbox()));
    ASSERT_EQ(tasks->currentItemCollection(), ItemCollection::inbox());

    ItemCollectionDisplay grouped = tasks->currentCollectionDisplay();
    grouped.grouping = TaskGrouping::priority;
    tasks->setCollectionDisplay(grouped, tasks->currentItemCollection());
    EXPECT_EQ(tasks->currentCollectionDisplay().grouping, TaskGrouping::priority);

    makeManagers();
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::inbox()).grouping, TaskGrouping::priority);

    workspace = new Workspace;
    workspace->setId(workspaceId);
    workspaces.setWorkspaces({workspace});
    workspaces.setActiveWorkspace(workspace);
    EXPECT_FALSE(tasks->collectionDisplay(ItemCollection::inbox()).grouping);
    workspaces.setWorkspaces({});
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::inbox()).grouping, TaskGrouping::priority);
}

TEST_F(TaskManagerTest, ModalModesRecordOpeningsAndClearTheSelection)
{
    Platform::Analytics::shared().clear();
    Task *a = addTask({"a", "1", std::nullopt, std::nullopt, 0});
    Task *b = addTask({"b", "2", std::nullopt, std::nullopt, 0});
    QSignalSpy selection(tasks.get(), &TaskManager::selectedTasksChanged);
    tasks->setSelectedTasks({a});
    tasks->setSelectedTasks({a});
    EXPECT_EQ(selection.count(), 1);

    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Edit{a}});
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Edit{b}});
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Edit{b}});
    EXPECT_EQ(Platform::Analytics::shared().count(QStringLiteral("Task Opened")), 2);

    tasks->clearsSelectionOnEditModalClose = false;
    tasks->setTaskModalMode(std::nullopt);
    EXPECT_EQ(tasks->selectedTasks().size(), 1);
    EXPECT_TRUE(tasks->clearsSelectionOnEditModalClose);
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Edit{a}});
    tasks->setTaskModalMode(std::nullopt);
    EXPECT_TRUE(tasks->selectedTasks().isEmpty());
}

// Starting a second block grouping used to drop the first without an answer, leaving the
// note waiting for ever.
TEST_F(TaskManagerTest, EveryBlockGroupingHearsItsOutcomeOnce)
{
    QList<std::pair<int, bool>> answers;
    const auto answer = [&answers](int which) { return [&answers, which](bool made) { answers.append({which, made}); }; };
    tasks->groupBlocksIntoTask({Subtask(QStringLiteral("one"))}, nullptr, answer(1));
    tasks->groupBlocksIntoTask({Subtask(QStringLiteral("two"))}, nullptr, answer(2));
    EXPECT_EQ(answers, (QList<std::pair<int, bool>>{{1, false}}));
    ASSERT_EQ(tasks->subtasksForGrouping().size(), 1);
    EXPECT_EQ(tasks->subtasksForGrouping().first().title(), u"two");
    tasks->finishGrouping();
    tasks->finishGrouping();
    EXPECT_EQ(answers, (QList<std::pair<int, bool>>{{1, false}, {2, true}}));

    tasks->groupBlocksIntoTask({}, nullptr, answer(3));
    tasks->cancelGrouping();
    tasks->groupBlocksIntoTask({}, nullptr, answer(4));
    tasks.reset();
    EXPECT_EQ(answers.mid(2), (QList<std::pair<int, bool>>{{3, false}, {4, false}}));
}

TEST_F(TaskManagerTest, SectionHeadersAndNewItemKind)
{
    List *list = addList(QStringLiteral("L"));
    const ItemCollection inList = ItemCollection::list(list);
    EXPECT_FALSE(tasks->showsSectionHeaders(inList));
    addTask({"a", "1", std::nullopt, std::nullopt, 0}, list);
    EXPECT_FALSE(tasks->showsSectionHeaders(inList));
    addNote(list->id());
    EXPECT_TRUE(tasks->showsSectionHeaders(inList));
    ItemCollectionDisplay filtered;
    filtered.filter.priority = Priority::critical;
    tasks->setCollectionDisplay(filtered, inList);
    EXPECT_FALSE(tasks->showsSectionHeaders(inList));

    ItemCollectionDisplay notesOnly;
    notesOnly.content = ListContent::notes;
    tasks->setCollectionDisplay(notesOnly, inList);
    EXPECT_EQ(tasks->newItemKind(inList), u"Note");
    notesOnly.layout = UILayout::kanban;
    tasks->setCollectionDisplay(notesOnly, inList);
    EXPECT_EQ(tasks->newItemKind(inList), u"Task");
    EXPECT_EQ(tasks->newItemKind(ItemCollection::notes()), u"Note");
}

TEST_F(TaskManagerTest, EventsAreLaidOutOnEveryDayTheyCover)
{
    struct Zone
    {
        const char *id;
        QDate day;
    };
    // Sao Paulo's 4 November 2018 begins at 01:00.
    for (const Zone zone : {Zone{"Europe/Prague", QDate(2018, 11, 3)}, Zone{"America/Sao_Paulo", QDate(2018, 11, 3)}}) {
        const Platform::SharedCalendar calendar(QTimeZone(zone.id), Qt::Monday, QLocale::c());
        const auto at = [&](int dayOffset, int hour) {
            return calendar.fromLocal(zone.day.addDays(dayOffset), QTime(hour, 0));
        };
        const auto event = [](const char *title, Platform::Date start, Platform::Date end, bool allDay = false) {
            Platform::CalendarEvent e;
            e.title = QString::fromLatin1(title);
            e.startDate = start;
            e.endDate = end;
            e.isAllDay = allDay;
            return e;
        };
        const Platform::Date day0 = calendar.startOfDay(zone.day);
        const Platform::Date day1 = calendar.startOfDay(zone.day.addDays(1));
        const Platform::Date day2 = calendar.startOfDay(zone.day.addDays(2));
        const QList<Platform::CalendarEvent> events{
            event("overnight", at(0, 22), at(1, 2)),
            event("to midnight", at(0, 20), day1),
            event("instant", at(1, 9), at(1, 9)),
            event("three weeks", at(-10, 8), at(11, 8)),
            event("all day", day1, day2, true),
            event("morning", at(1, 8), at(1, 9)),
        };
        const auto laid = TaskManager::layOutEventsByDay(events, day0, calendar.startOfDay(zone.day.addDays(7)), calendar);
        ASSERT_EQ(laid.size(), 7) << zone.id;
        const auto titles = [&](const Platform::Date &day) {
            QStringList result;
            for (const auto &e : laid.value(day))
                result.append(e.title);
            return result;
        };
        EXPECT_EQ(titles(day0), (QStringList{"three weeks", "to midnight", "overnight"})) << zone.id;
        EXPECT_EQ(titles(day1), (QStringList{"all day", "three weeks", "overnight", "morning", "instant"})) << zone.id;
        EXPECT_EQ(laid.firstKey(), day0);
        EXPECT_EQ(laid.lastKey(), calendar.startOfDay(zone.day.addDays(6)));
        EXPECT_TRUE(TaskManager::layOutEventsByDay(events, day0, day0, calendar).isEmpty());

        const auto days = TaskManager::days(at(0, 15), 3, calendar);
        EXPECT_EQ(days, (QList<Platform::Date>{day0, day1, day2})) << zone.id;
        EXPECT_TRUE(TaskManager::days(day0, 0, calendar).isEmpty());
    }
    const Platform::SharedCalendar saoPaulo(QTimeZone("America/Sao_Paulo"), Qt::Monday, QLocale::c());
    EXPECT_EQ(saoPaulo.localDateTime(saoPaulo.startOfDay(QDate(2018, 11, 4))).time(), QTime(1, 0));
}
