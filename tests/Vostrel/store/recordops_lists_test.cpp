#include "recordops_fixture.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/rank.h"
#include "platform/uuid.h"

#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

class ListOpsTest : public RecordOpsFixture
{
protected:
    List *list(const QString &title, List *parent = nullptr)
    {
        clock->advance(std::chrono::milliseconds(3));
        DataManager::NewList values;
        values.id = Platform::newUuidString();
        values.title = title;
        values.parent = parent;
        return manager->createList(values);
    }

    Task *task(List *in, const QString &rank, std::optional<QString> section = std::nullopt, bool closed = false)
    {
        auto made = std::make_unique<Task>();
        made->setAutoSaveEnabled(false);
        made->setListId(in ? std::optional<QString>(in->id()) : std::nullopt);
        made->setSectionId(section);
        made->setRankInList(rank);
        if (closed)
            made->setClosedAt(clock->now());
        made->setAutoSaveEnabled(true);
        return manager->addTask(std::move(made));
    }

    QStringList titles(const QList<List *> &lists)
    {
        QStringList result;
        for (const List *list : lists)
            result.append(list->title());
        return result;
    }
};

TEST_F(ListOpsTest, ListWithStarterTasksIsOneUndoStepAndSignedOutMakesNothing)
{
    list(QStringLiteral("Earlier"));
    endTurn();
    ASSERT_TRUE(undo.canUndo());
    Platform::Analytics::shared().clear();

    DataManager::NewList values;
    values.id = Platform::newUuidString();
    values.title = QStringLiteral("Trip");
    values.seeds = {TaskSeed("Book"), TaskSeed("Pack")};
    values.sections = {{QStringLiteral("Later"), {TaskSeed("Relax")}}};
    values.recordEvent = true;
    List *trip = manager->createList(values);
    endTurn();
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(Platform::Analytics::shared().count(QStringLiteral("List Created")), 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Create List"));
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(manager->allLists().contains(trip->id()));
    undo.redo();
    ASSERT_TRUE(manager->allLists().contains(trip->id()));
    QList<Task *> tasks = manager->openTasksOfList(trip->id());
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks.at(2)->sectionId(), trip->sections().first()->id());
    QStringList ranks{tasks.at(0)->rankInList(), tasks.at(1)->rankInList(), tasks.at(2)->rankInList()};
    EXPECT_EQ(tasks.at(0)->title(), QStringLiteral("Book"));
    EXPECT_EQ(tasks.at(1)->title(), QStringLiteral("Pack"));
    EXPECT_LT(ranks.at(0), ranks.at(1));

    users.setAuthUser(std::nullopt);
    const qsizetype before = manager->allLists().size();
    EXPECT_EQ(list(QStringLiteral("Nobody")), nullptr);
    EXPECT_EQ(manager->allLists().size(), before);
    EXPECT_EQ(Platform::Analytics::shared().count(QStringLiteral("List Created")), 1);
}

TEST_F(ListOpsTest, DeletingAListTakesItsUnarchivedChildrenTasksAndNotesAndOneUndoBringsThemBack)
{
    List *home = list(QStringLiteral("Home"));
    List *garden = list(QStringLiteral("Garden"), home);
    List *attic = list(QStringLiteral("Attic"), home);
    attic->setArchivedAt(clock->now());
    Task *dishes = task(home, QStringLiteral("m"));
    Task *weeds = task(garden, QStringLiteral("m"));
    endTurn();
    undo.removeAllActions();

    manager->deleteList(*home);
    endTurn();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete List"));
    EXPECT_FALSE(manager->allLists().contains(home->id()));
    EXPECT_FALSE(manager->allLists().contains(garden->id()));
    EXPECT_TRUE(manager->allLists().contains(attic->id()));
    EXPECT_FALSE(manager->allTasks().contains(dishes->id()));
    EXPECT_FALSE(manager->allTasks().contains(weeds->id()));
    flush();
    EXPECT_EQ(count(QStringLiteral("lists"), QStringLiteral("deleted_at IS NOT NULL")), 2);

    undo.undo();
    for (const List *back : {home, garden, attic})
        EXPECT_TRUE(manager->allLists().contains(back->id())) << back->title().toStdString();
    EXPECT_TRUE(manager->allTasks().contains(dishes->id()));
    EXPECT_TRUE(manager->allTasks().contains(weeds->id()));
    flush();
    EXPECT_EQ(count(QStringLiteral("lists"), QStringLiteral("deleted_at IS NOT NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("tasks"), QStringLiteral("deleted_at IS NOT NULL")), 0);
}

TEST_F(ListOpsTest, OutlineQueriesAndMoves)
{
    List *a = list(QStringLiteral("A"));
    List *b = list(QStringLiteral("B"));
    List *c = list(QStringLiteral("C"));
    List *d = list(QStringLiteral("D"));
    // Newer ranks sort first: D, C, B, A. Put them in the order A, B, C, D.
    manager->moveList({a, b, c, d}, 0, manager->rootLists(), nullptr);
    ASSERT_EQ(titles(manager->rootLists()), (QStringList{"A", "B", "C", "D"}));

    manager->moveList({a}, 3, manager->rootLists(), nullptr);
    EXPECT_EQ(titles(manager->rootLists()), (QStringList{"B", "C", "A", "D"}));
    EXPECT_LT(c->rank(), a->rank());
    EXPECT_LT(a->rank(), d->rank());
    manager->moveList({b}, 4, manager->rootLists(), nullptr);
    EXPECT_EQ(titles(manager->rootLists()), (QStringList{"C", "A", "D", "B"}));
    manager->moveList({d, b}, 0, manager->rootLists(), nullptr);
    EXPECT_EQ(titles(manager->rootLists()), (QStringList{"D", "B", "C", "A"}));

    manager->moveList({c}, 0, {}, a);
    EXPECT_EQ(c->parentId(), a->id());
    EXPECT_EQ(c->parentList(), a);
    EXPECT_EQ(titles(manager->lists()), (QStringList{"D", "B", "A", "C"}));
    a->setArchivedAt(clock->now());
    EXPECT_TRUE(manager->isListArchived(*c));
    EXPECT_EQ(titles(manager->archivedLists()), (QStringList{"A"}));
    EXPECT_EQ(titles(manager->childLists(*a)), (QStringList{"C"}));
    manager->moveList({c}, 0, manager->rootLists(), nullptr);
    EXPECT_FALSE(c->parentId());
    EXPECT_EQ(c->parentList(), nullptr);
}

TEST_F(ListOpsTest, SectionsCreateSplitMoveDeleteAndRestore)
{
    List *work = list(QStringLiteral("Work"));
    // A moment apart, as a user's commands are: keys made at the front never tie.
    const auto later = [&] { clock->advance(std::chrono::milliseconds(1)); };
    ListSection *top = manager->createSection(*work, QStringLiteral("Top"), std::nullopt, false);
    later();
    ListSection *end = manager->createSection(*work, QStringLiteral("End"), std::nullopt, true);
    later();
    ListSection *middle = manager->createSection(*work, QStringLiteral("Middle"), top->id(), false);
    later();
    ListSection *ghost = manager->createSection(*work, QStringLiteral("Ghost"), QStringLiteral("missing"), false);
    EXPECT_EQ(work->sections(), (QList<ListSection *>{ghost, top, middle, end}));
    EXPECT_LT(top->rank(), middle->rank());
    EXPECT_LT(middle->rank(), end->rank());
    EXPECT_FALSE(manager->canMoveSection(*ghost, true, *work));
    EXPECT_TRUE(manager->canMoveSection(*ghost, false, *work));
    manager->moveSectionDown(*end, *work);
    EXPECT_EQ(work->sections().last(), end);
    manager->moveSection(*ghost, 3, *work);
    EXPECT_EQ(work->sections(), (QList<ListSection *>{top, middle, end, ghost}));

    Task *loose = task(work, QStringLiteral("b"));
    Task *first = task(work, QStringLiteral("a"), top->id());
    Task *done = task(work, QStringLiteral("c"), top->id(), true);
    const QString doneRank = done->rankInList();
    endTurn();
    undo.removeAllActions();

    manager->deleteSection(*top, *work);
    endTurn();
    EXPECT_EQ(work->sections(), (QList<ListSection *>{middle, end, ghost}));
    EXPECT_TRUE(top->deletedAt());
    EXPECT_FALSE(first->sectionId());
    EXPECT_FALSE(done->sectionId());
    EXPECT_LT(loose->rankInList(), first->rankInList());
    EXPECT_EQ(done->rankInList(), doneRank);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Section"));

    later();
    manager->moveSection(*ghost, 0, *work); // reordered meanwhile
    undo.undo();
    EXPECT_EQ(work->sections().indexOf(top), work->sections().indexOf(middle) - 1);
    EXPECT_EQ(first->sectionId(), top->id());
    EXPECT_EQ(done->sectionId(), top->id());
    EXPECT_FALSE(top->deletedAt());

    // A split moves the open tasks after the task into a new section right after its own.
    Task *second = task(work, first->rankInList() + QLatin1Char('m'), top->id());
    Task *third = task(work, first->rankInList() + QLatin1Char('n'), top->id());
    ListSection *split = manager->splitSection(*first, *work, manager->openTasksOfList(work->id()));
    EXPECT_EQ(work->sections().indexOf(split), work->sections().indexOf(top) + 1);
    EXPECT_EQ(first->sectionId(), top->id());
    EXPECT_EQ(second->sectionId(), split->id());
    EXPECT_EQ(third->sectionId(), split->id());
    EXPECT_EQ(done->sectionId(), top->id());

    ListSection *gathered = manager->createSectionFromTasks({third, loose}, *work);
    EXPECT_EQ(loose->sectionId(), gathered->id());
    EXPECT_LT(loose->rankInList(), third->rankInList());
    flush();
    EXPECT_EQ(count(QStringLiteral("list_sections"), QStringLiteral("list_id = ? AND deleted_at IS NULL"), {work->id()}),
              work->sections().size());
}

TEST_F(ListOpsTest, StatusesKeepTheirOrderNamesAndTasks)
{
    auto review = std::make_unique<Status>(workspace->id(), StatusCategory::review, QStringLiteral("Check"), false);
    manager->addStatus(std::move(review));
    manager->ensureDefaultStatuses();
    EXPECT_EQ(manager->statusesInCategory(StatusCategory::review).size(), 1);
    EXPECT_EQ(manager->defaultStatus(StatusCategory::review), nullptr);
    ASSERT_NE(manager->defaultStatus(StatusCategory::notStarted), nullptr);
    EXPECT_EQ(manager->allStatuses().size(), 5);

    for (const QString &taken : {QStringLiteral("to-do"), QStringLiteral("Tó-Dö"), QStringLiteral("  To-Do \n"), QStringLiteral("   ")})
        EXPECT_EQ(manager->saveStatus(taken, StatusCategory::active, std::nullopt), nullptr) << taken.toStdString();
    Status *blocked = manager->saveStatus(QStringLiteral(" Blocked "), StatusCategory::active, ColorAsset::brightCoral);
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->name(), QStringLiteral("Blocked"));
    EXPECT_EQ(manager->statusesInCategory(StatusCategory::active).last(), blocked);
    EXPECT_TRUE(manager->isStatusNameAvailable(QStringLiteral("blocked"), blocked));
    EXPECT_FALSE(manager->isStatusNameAvailable(QStringLiteral("blocked"), nullptr));

    manager->moveStatus(*blocked, 0);
    EXPECT_EQ(manager->statusesInCategory(StatusCategory::active).first(), blocked);
    manager->moveStatus(*blocked, 99);
    EXPECT_EQ(manager->statusesInCategory(StatusCategory::active).last(), blocked);

    Task *gone = task(nullptr, QStringLiteral("a"));
    gone->setStatus(*blocked);
    manager->deleteTasks({gone});
    Task *closed = task(nullptr, QStringLiteral("b"));
    Status *doneStatus = manager->defaultStatus(StatusCategory::done);
    auto custom = manager->saveStatus(QStringLiteral("Shipped"), StatusCategory::done, std::nullopt);
    closed->setStatus(*custom);
    EXPECT_FALSE(manager->taskCountForStatus(*blocked));
    EXPECT_EQ(manager->taskCountForStatus(*custom), 1);
    manager->deleteStatus(*custom);
    manager->deleteStatus(*doneStatus);
    EXPECT_TRUE(manager->allStatuses().contains(custom->id()));
    EXPECT_TRUE(manager->allStatuses().contains(doneStatus->id()));
    manager->deleteStatus(*blocked);
    EXPECT_FALSE(manager->allStatuses().contains(blocked->id()));
    flush();
    EXPECT_EQ(count(QStringLiteral("statuses"), QStringLiteral("id = ? AND deleted_at IS NOT NULL"), {blocked->id()}), 1);
}

TEST_F(ListOpsTest, AcceptedTriageTasksMoveToTheTopOfTheirSections)
{
    List *inbox = list(QStringLiteral("Inbox"));
    List *later = list(QStringLiteral("Later"));
    // Ranks as the app makes them: earlier moments give keys that sort later.
    const auto rankAt = [&](int secondsAgo) { return generateRank(clock->now().addingSeconds(-secondsAgo)); };
    Task *staying = task(inbox, rankAt(100));
    Task *mail = task(inbox, rankAt(200));
    mail->setSource(TaskSource(QStringLiteral("Mail")));
    Task *chat = task(later, rankAt(300));
    chat->setSource(TaskSource(QStringLiteral("Slack"), std::nullopt, false));
    Task *accepted = task(later, rankAt(70));
    accepted->setSource(TaskSource(QStringLiteral("Slack"), std::nullopt, true));
    const QString acceptedRank = accepted->rankInList();

    manager->acceptTriageTasks({chat, mail, accepted, staying});
    EXPECT_TRUE(mail->source()->isAccepted());
    EXPECT_TRUE(chat->source()->isAccepted());
    EXPECT_EQ(accepted->rankInList(), acceptedRank);
    EXPECT_LT(mail->rankInList(), staying->rankInList());
    EXPECT_LT(chat->rankInList(), accepted->rankInList());
    EXPECT_EQ(manager->openTasksOfList(inbox->id()).first(), mail);
    // Later lists sort first, so the first key went to the later list's task.
    EXPECT_LT(chat->rankInList(), mail->rankInList());
}

} // namespace
