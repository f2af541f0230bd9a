#include "Vostrel/agents/agent.h"
#include "Vostrel/records/rerank.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vostrel;

namespace {

struct Items
{
    std::vector<std::unique_ptr<Agent>> owned;
    QList<Agent *> list;

    explicit Items(const QStringList &ranks)
    {
        for (const QString &rank : ranks) {
            owned.push_back(std::make_unique<Agent>());
            owned.back()->setRank(rank);
            list.append(owned.back().get());
        }
    }
    QStringList ranks() const
    {
        QStringList out;
        for (const Agent *agent : list)
            out.append(agent->rank());
        return out;
    }
};

const RankProperty<Agent> agentRank = rankProperty(&Agent::rank, &Agent::setRank);

} // namespace

TEST(Rerank, RangesKeepArrayOrderBetweenTheirNeighbours)
{
    struct Case
    {
        const char *name;
        QStringList ranks; // "?" marks an item to be ranked; its old rank must not matter
        qsizetype start;
        qsizetype end;
    };
    const Case cases[] = {
        {"front with items after", {QStringLiteral("zzz"), QStringLiteral("a"), QStringLiteral("m")}, 0, 2},
        {"whole array", {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}, 0, 3},
        {"one item at the front of one", {QStringLiteral("q")}, 0, 1},
        {"end of the array", {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("a")}, 2, 4},
        {"one between two", {QStringLiteral("b"), QStringLiteral("zz"), QStringLiteral("d")}, 1, 2},
        {"three between two", {QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("y"), QStringLiteral("c")}, 1, 4},
        {"between close neighbours", {QStringLiteral("mmmmmmmmmmmmabc"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("mmmmmmmmmmmmabd")}, 1, 3},
        {"middle of a longer run", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("q"), QStringLiteral("q"), QStringLiteral("c"), QStringLiteral("d")}, 2, 4},
    };
    Platform::ScopedManualClock clock;
    for (const Case &c : cases) {
        Items items(c.ranks);
        const QStringList before = items.ranks();
        rerankItems(c.start, c.end, agentRank, items.list);
        const QStringList after = items.ranks();

        for (qsizetype i = 0; i < after.size(); ++i) {
            if (i < c.start || i >= c.end) {
                EXPECT_EQ(after[i], before[i]) << c.name << " touched item " << i;
            }
        }
        for (qsizetype i = c.start + 1; i < c.end; ++i)
            EXPECT_LT(after[i - 1], after[i]) << c.name << " at " << i;
        if (c.start > 0) {
            EXPECT_LT(after[c.start - 1], after[c.start]) << c.name;
        }
        if (c.start > 0 && c.end < after.size()) {
            EXPECT_LT(after[c.end - 1], after[c.end]) << c.name;
        }
        if (c.start == 0) {
            // Fresh time ranks a millisecond apart, the first from now; the item after the
            // range plays no part.
            for (qsizetype k = 0; k < c.end; ++k) {
                const Platform::Date moment = Platform::Date::now().addingMicroseconds(-k * 1000);
                EXPECT_EQ(after[k].left(12), generateRank(moment).left(12)) << c.name << " at " << k;
                EXPECT_EQ(after[k].size(), 15) << c.name;
            }
        }
    }
}

TEST(Rerank, EmptyRangeChangesNothing)
{
    Items empty({});
    rerankItems(0, 0, agentRank, empty.list);
    EXPECT_TRUE(empty.list.isEmpty());

    Items items({QStringLiteral("b"), QStringLiteral("a")});
    for (qsizetype at : {0, 1, 2}) {
        rerankItems(at, at, agentRank, items.list);
        EXPECT_EQ(items.ranks(), (QStringList{QStringLiteral("b"), QStringLiteral("a")})) << at;
    }
}

TEST(Rerank, WhenNoKeyFitsTheRangeStillFollowsThePreviousItem)
{
    // Nothing lies strictly between "ab" and "aba"; the range is still ranked, in order,
    // after the item before it.
    Items items({QStringLiteral("ab"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("aba")});
    rerankItems(1, 3, agentRank, items.list);
    const QStringList after = items.ranks();
    EXPECT_LT(QStringLiteral("ab"), after[1]);
    EXPECT_LT(after[1], after[2]);
    EXPECT_EQ(after[3], QStringLiteral("aba"));
}

TEST(Rerank, TaskRanksAreWrittenThroughTheirSetters)
{
    Platform::ScopedManualClock clock;
    struct Case
    {
        TaskRank rank;
        QString field;
    };
    for (const Case &c : {Case{TaskRank::inList, QStringLiteral("rankInList")}, Case{TaskRank::inDate, QStringLiteral("rankInDate")}}) {
        std::vector<std::unique_ptr<Task>> owned;
        QList<Task *> tasks;
        for (const char *rank : {"b", "x", "d"}) {
            owned.push_back(std::make_unique<Task>());
            owned.back()->setAutoSaveEnabled(false);
            owned.back()->setRankInList(QLatin1String(rank));
            owned.back()->setRankInDate(QLatin1String(rank));
            owned.back()->setAutoSaveEnabled(true);
            tasks.append(owned.back().get());
        }
        rerankTasks(1, 2, c.rank, tasks);
        const QString written = c.rank == TaskRank::inList ? tasks[1]->rankInList() : tasks[1]->rankInDate();
        const QString other = c.rank == TaskRank::inList ? tasks[1]->rankInDate() : tasks[1]->rankInList();
        EXPECT_LT(QStringLiteral("b"), written);
        EXPECT_LT(written, QStringLiteral("d"));
        EXPECT_EQ(other, QStringLiteral("x"));

        // The moved task queued exactly the rank it got; its neighbours queued nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        bool queued = false;
        for (const PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
            EXPECT_TRUE(pending.object != tasks[0] && pending.object != tasks[2]);
            if (pending.object == tasks[1]) {
                queued = true;
                ASSERT_TRUE(pending.fields.has_value());
                EXPECT_EQ(*pending.fields, QSet<QString>{c.field});
            }
        }
        EXPECT_TRUE(queued);
    }
}
