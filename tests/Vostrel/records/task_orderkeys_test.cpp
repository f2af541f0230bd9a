#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskorderkeys.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using Platform::Date;
using Vostrel::Task;

namespace task_orderkeys_test {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

class TaskOrderKeys : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        Vostrel::BatchSaveManager::shared().flush();
    }

    Task &task(const QString &rankInList, const QString &rankInDate = QStringLiteral("m"),
               std::optional<Date> date = std::nullopt)
    {
        auto made = std::make_unique<Task>();
        made->setAutoSaveEnabled(false);
        made->setTitle(rankInList);
        made->setRankInList(rankInList);
        made->setRankInDate(rankInDate);
        made->setDate(date);
        made->setAutoSaveEnabled(true);
        tasks.push_back(std::move(made));
        return *tasks.back();
    }
    Vostrel::List &list(const QString &id, const QString &rank, int sections = 0)
    {
        Vostrel::List::Init init;
        init.id = id;
        init.rank = rank;
        auto made = std::make_unique<Vostrel::List>(init);
        made->setAutoSaveEnabled(false);
        QList<Vostrel::ListSection *> made_sections;
        for (int i = 0; i < sections; ++i) {
            auto *section = new Vostrel::ListSection(*made, QStringLiteral("S%1").arg(i));
            section->setAutoSaveEnabled(false);
            made_sections.append(section);
        }
        made->setSections(made_sections);
        lists.push_back(std::move(made));
        return *lists.back();
    }
    static QStringList titlesBy(QList<Task *> order, const QString &(Task::*rank)() const)
    {
        std::sort(order.begin(), order.end(), [rank](Task *a, Task *b) { return (a->*rank)() < (b->*rank)(); });
        QStringList titles;
        for (Task *t : order)
            titles.append(t->title());
        return titles;
    }

    Platform::ScopedManualClock clock{local(2026, 1, 14, 10, 0)};
    std::vector<std::unique_ptr<Vostrel::List>> lists;
    std::vector<std::unique_ptr<Task>> tasks;
};

TEST_F(TaskOrderKeys, ListKeyUsesTheListRecordAndItsSections)
{
    Vostrel::List &work = list(QStringLiteral("work"), QStringLiteral("k"), 2);
    const QString secondSection = work.sections().at(1)->id();

    Task &loose = task(QStringLiteral("z"));
    EXPECT_EQ(loose.listOrderKey(), (Vostrel::TaskListOrderKey{QString(), -1, QStringLiteral("z")}));

    Task &idOnly = task(QStringLiteral("a"));
    idOnly.setListId(QStringLiteral("work")); // the id alone is not the list record
    idOnly.setRankInList(QStringLiteral("a"));
    EXPECT_EQ(idOnly.listOrderKey().listRank, QString());

    Task &sectioned = task(QStringLiteral("b"));
    sectioned.setList(&work);
    sectioned.setRankInList(QStringLiteral("b"));
    sectioned.setSectionId(secondSection);
    EXPECT_EQ(sectioned.listOrderKey(), (Vostrel::TaskListOrderKey{QStringLiteral("k"), 1, QStringLiteral("b")}));

    Task &strayed = task(QStringLiteral("c"));
    strayed.setList(&work);
    strayed.setRankInList(QStringLiteral("c"));
    strayed.setSectionId(QStringLiteral("no-such-section"));
    EXPECT_EQ(strayed.listOrderKey().sectionIndex, -1);

    // No list sorts before a ranked list; no section before the first section.
    EXPECT_LT(loose.listOrderKey(), sectioned.listOrderKey());
    EXPECT_LT(strayed.listOrderKey(), sectioned.listOrderKey());
    EXPECT_FALSE(sectioned.listOrderKey() < strayed.listOrderKey());
}

TEST_F(TaskOrderKeys, DateKeyUsesDateThenDeadlineThenTheFarFuture)
{
    Task &morning = task(QStringLiteral("l"), QStringLiteral("b"), local(2026, 1, 14, 8));
    Task &evening = task(QStringLiteral("l"), QStringLiteral("a"), local(2026, 1, 14, 22));
    Task &dueOnly = task(QStringLiteral("l"), QStringLiteral("a"));
    dueOnly.setDeadline(local(2026, 1, 20, 17));
    Task &undated = task(QStringLiteral("l"), QStringLiteral("a"));

    EXPECT_EQ(morning.dateOrderKey().day, local(2026, 1, 14));
    EXPECT_EQ(dueOnly.dateOrderKey().day, local(2026, 1, 20));
    EXPECT_EQ(undated.dateOrderKey().day, Vostrel::distantFutureDay());
    EXPECT_EQ(Vostrel::distantFutureDay(), Date::parseISO8601(u"4001-01-01T00:00:00Z").value());

    EXPECT_LT(evening.dateOrderKey(), morning.dateOrderKey()) << "same day: by rankInDate";
    EXPECT_LT(morning.dateOrderKey(), dueOnly.dateOrderKey());
    EXPECT_LT(dueOnly.dateOrderKey(), undated.dateOrderKey());

    const auto keys = Task::orderKeys({&undated, &morning});
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].first, &undated);
    EXPECT_EQ(keys[1].second, morning.orderKey());
}

TEST_F(TaskOrderKeys, PlainComparisons)
{
    Task &dated = task(QStringLiteral("b"), QStringLiteral("m"), local(2026, 1, 14, 9));
    Task &undated = task(QStringLiteral("a"));
    Task &later = task(QStringLiteral("c"), QStringLiteral("m"), local(2026, 1, 14, 11));
    EXPECT_TRUE(Task::lessByDate(dated, undated)) << "no date counts as now (10:00)";
    EXPECT_TRUE(Task::lessByDate(undated, later));
    EXPECT_FALSE(Task::lessByDate(undated, dated));
    EXPECT_TRUE(Task::lessByRankInList(undated, dated));
    EXPECT_FALSE(Task::lessByRankInList(later, dated));
}

TEST_F(TaskOrderKeys, ReopenedTasksKeepTheirFormerOrderWhateverOrderTheyCameIn)
{
    auto done = std::make_unique<Vostrel::Status>(QStringLiteral("w"), Vostrel::StatusCategory::done,
                                                  QStringLiteral("Done"), false);
    auto todo = std::make_unique<Vostrel::Status>(QStringLiteral("w"), Vostrel::StatusCategory::notStarted,
                                                  QStringLiteral("To-Do"), false);
    Task &a = task(QStringLiteral("a"), QStringLiteral("x"), local(2026, 1, 14));
    Task &b = task(QStringLiteral("b"), QStringLiteral("y"), local(2026, 1, 14));
    Task &c = task(QStringLiteral("c"), QStringLiteral("z"), local(2026, 1, 14));
    for (Task *t : {&a, &b, &c})
        t->setStatus(*done);

    for (const QList<Task *> &given : {QList<Task *>{&c, &a, &b}, QList<Task *>{&b, &c, &a}}) {
        clock->advance(1s);
        const QString before = Vostrel::generateRank(clock->now());
        Vostrel::updateTasksKeepingOrder(given, [&](Task &t) { t.setStatus(*todo); });
        for (Task *t : {&a, &b, &c}) {
            EXPECT_EQ(t->closedAt(), std::nullopt);
            EXPECT_GE(t->rankInList().left(12), before.left(12)) << "fresh ranks, from now back";
            t->setStatus(*done);
        }
        EXPECT_EQ(titlesBy({&a, &b, &c}, &Task::rankInList), QStringList({"a", "b", "c"}));
        EXPECT_EQ(titlesBy({&a, &b, &c}, &Task::rankInDate), QStringList({"a", "b", "c"}));
        // The whole run sorts before every rank made earlier.
        EXPECT_LT(std::max({a.rankInList(), b.rankInList(), c.rankInList()}),
                  Vostrel::generateRank(clock->now().addingSeconds(-1)));
    }
}

TEST_F(TaskOrderKeys, AChangeThatReplacesNoRankReranksNothing)
{
    auto active = std::make_unique<Vostrel::Status>(QStringLiteral("w"), Vostrel::StatusCategory::active,
                                                    QStringLiteral("Doing"), false);
    Task &a = task(QStringLiteral("a"));
    Task &b = task(QStringLiteral("b"));
    Vostrel::updateTasksKeepingOrder(QList<Task *>{&b, &a}, [&](Task &t) { t.setStatus(*active); });
    EXPECT_EQ(a.rankInList(), QStringLiteral("a"));
    EXPECT_EQ(b.rankInList(), QStringLiteral("b"));
    EXPECT_EQ(a.rankInDate(), QStringLiteral("m"));
    EXPECT_EQ(a.status(), active.get());

    int calls = 0;
    Vostrel::updateTasksKeepingOrder(QList<Task *>{}, [&](Task &) { ++calls; });
    Vostrel::updateTasksKeepingOrder(QSet<Task *>{}, [&](Task &) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(TaskOrderKeys, MovingToTheNextDayReranksTheDayOnly)
{
    Task &first = task(QStringLiteral("p"), QStringLiteral("a"), local(2026, 1, 14, 9));
    Task &second = task(QStringLiteral("q"), QStringLiteral("b"), local(2026, 1, 14, 8));
    Task &earlierDay = task(QStringLiteral("r"), QStringLiteral("z"), local(2026, 1, 13, 8));
    clock->advance(1s);
    Vostrel::updateTasksKeepingOrder(QSet<Task *>{&second, &first, &earlierDay}, [](Task &t) {
        t.setDate(Platform::sharedCalendar().addingDays(*t.date(), 1));
    });
    EXPECT_EQ(first.rankInList(), QStringLiteral("p"));
    EXPECT_EQ(second.rankInList(), QStringLiteral("q"));
    EXPECT_EQ(titlesBy({&first, &second, &earlierDay}, &Task::rankInDate), QStringList({"r", "p", "q"}))
        << "former day order: the 13th first, then the 14th by rank";
}

TEST_F(TaskOrderKeys, DroppingTasksOnAListKeepsTheirListOrder)
{
    Vostrel::List &home = list(QStringLiteral("home"), QStringLiteral("a"));
    Vostrel::List &work = list(QStringLiteral("work"), QStringLiteral("b"));
    Vostrel::List &target = list(QStringLiteral("target"), QStringLiteral("c"));
    Task &workFirst = task(QStringLiteral("a"));
    workFirst.setList(&work);
    workFirst.setRankInList(QStringLiteral("a"));
    Task &homeLast = task(QStringLiteral("z"));
    homeLast.setList(&home);
    homeLast.setRankInList(QStringLiteral("z"));
    Task &already = task(QStringLiteral("m"));
    already.setList(&target);
    already.setRankInList(QStringLiteral("m"));

    clock->advance(1s);
    Vostrel::updateTasksKeepingOrder(QList<Task *>{&workFirst, &already, &homeLast},
                                     [&](Task &t) { t.setList(&target); });
    EXPECT_EQ(already.rankInList(), QStringLiteral("m")) << "already there: untouched";
    EXPECT_LT(homeLast.rankInList(), workFirst.rankInList()) << "the home list ranks before work";
    EXPECT_EQ(homeLast.listId(), QStringLiteral("target"));
}

} // namespace task_orderkeys_test
