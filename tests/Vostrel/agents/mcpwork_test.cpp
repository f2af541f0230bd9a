#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskactivity.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class MCPWorkTest : public ::testing::Test
{
protected:
    MCPWorkTest() { manager.setDataManager(&data); }

    Task *addTask(const QString &id)
    {
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setId(id);
        return data.addTask(std::move(task));
    }

    // An activity created `createdAgo` before now whose last step was `seenAgo` before now.
    TaskActivity activity(const QString &id, const QString &name, std::chrono::seconds createdAgo,
                          std::optional<std::chrono::seconds> seenAgo = std::nullopt, bool finished = false,
                          std::optional<QString> agentId = std::nullopt)
    {
        const Platform::Date now = clock->now();
        QList<TaskActivityStep> steps;
        if (seenAgo)
            steps << TaskActivityStep(QStringLiteral("step"), now.addingSeconds(-double(seenAgo->count())));
        return TaskActivity(id, QStringLiteral("t"), std::nullopt,
                            TaskActivity::Kind::agent(TaskAgentActivity(TaskAgentIdentity(name, agentId, QStringLiteral("App")), steps)),
                            now.addingSeconds(-double(createdAgo.count())),
                            finished ? std::optional<Platform::Date>(now) : std::nullopt);
    }

    QStringList workTasks() const
    {
        QStringList result;
        for (const MCPWork &work : manager.mcpWork())
            result << work.id() + (work.activity ? QStringLiteral(":") + work.activity->id() : QString());
        return result;
    }

    Platform::ScopedManualClock clock;
    DataManager data;
    MCPManager manager;
};

} // namespace

TEST_F(MCPWorkTest, OnlyFreshUnfinishedOutsideActivitiesMakeWork)
{
    const struct
    {
        const char *what;
        TaskActivity activity;
        bool works;
    } cases[] = {
        {"last step 119 s ago", activity("a", "Scout", 600s, 119s), true},
        {"last step 120 s ago", activity("a", "Scout", 600s, 120s), false},
        {"no steps, created 60 s ago", activity("a", "Scout", 60s), true},
        {"no steps, created 121 s ago", activity("a", "Scout", 121s), false},
        {"finished just now", activity("a", "Scout", 10s, 1s, true), false},
        {"an own agent's", activity("a", "Scout", 10s, 1s, false, QStringLiteral("agent-1")), false},
    };
    Task *task = addTask("t");
    for (const auto &c : cases) {
        task->setActivities({c.activity});
        EXPECT_EQ(manager.workForTask(*task, manager.activityCheckedAt().addingSeconds(-120)).has_value(), c.works) << c.what;
        EXPECT_EQ(manager.mcpWork().size(), c.works ? 1 : 0) << c.what;
    }
}

TEST_F(MCPWorkTest, TheLaterActivityShowsTheWorkAndEachAgentIsListedOnce)
{
    Task *task = addTask("t");
    task->setActivities({activity("first", "Scout", 50s, 40s), activity("user-made", "Other", 30s),
                         activity("second", "Scout", 20s, 10s)});
    const auto work = manager.workForTask(*task, manager.activityCheckedAt().addingSeconds(-120));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->activity->id(), "second");
    QStringList names;
    for (const TaskAgentIdentity &identity : manager.workingAgents(*task))
        names << identity.name();
    EXPECT_EQ(names, (QStringList{"Scout", "Other"}));

    // A pending wake comes first and gives the identity of its agent.
    manager.setWakes({MCPWake{"t", TaskAgentIdentity("Scout", std::nullopt, QStringLiteral("Woken")), {"first", "user-made", "second"},
                              clock->now()}});
    const auto agents = manager.workingAgents(*task);
    ASSERT_EQ(agents.size(), 2);
    EXPECT_EQ(agents[0].app(), QStringLiteral("Woken"));
    EXPECT_FALSE(manager.workForTask(*task, manager.activityCheckedAt())->activity);
}

TEST_F(MCPWorkTest, WorksSortByActivityAgeThenWakesByTaskId)
{
    addTask("b")->setActivities({activity("b1", "Scout", 30s)});
    addTask("a")->setActivities({activity("a1", "Scout", 90s)});
    addTask("z");
    addTask("y");
    addTask("idle");
    manager.setWakes({MCPWake{"z", TaskAgentIdentity("Hook"), {}, clock->now()},
                      MCPWake{"y", TaskAgentIdentity("Hook"), {}, clock->now()}});
    EXPECT_EQ(workTasks(), (QStringList{"a:a1", "b:b1", "y", "z"}));
    manager.setDataManager(nullptr);
    EXPECT_TRUE(manager.mcpWork().isEmpty());
}

TEST_F(MCPWorkTest, TheStaleTimerRetiresTheOldestActivityAndRearms)
{
    manager.scheduleStaleCheck();
    EXPECT_FALSE(manager.hasStaleTimer()) << "nothing to retire";

    Task *task = addTask("t");
    Task *other = addTask("u");
    task->setActivities({activity("old", "Scout", 200s, 100s)});
    other->setActivities({activity("new", "Other", 60s, 30s)});
    QCoreApplication::processEvents(); // the change re-arms on the event loop
    ASSERT_TRUE(manager.hasStaleTimer());
    EXPECT_EQ(manager.oldestActivityDate(), clock->now().addingSeconds(-100));

    clock->advance(19s);
    EXPECT_EQ(workTasks(), (QStringList{"t:old", "u:new"})) << "oldest activity first";
    clock->advance(1s); // 120 s after the old one's last step
    EXPECT_EQ(workTasks(), (QStringList{"u:new"}));
    EXPECT_TRUE(manager.workingAgents(*task).isEmpty());
    QCoreApplication::processEvents();
    ASSERT_TRUE(manager.hasStaleTimer()) << "armed for the next oldest";
    clock->advance(69s);
    EXPECT_EQ(manager.workingAgents(*other).size(), 1);
    clock->advance(1s);
    EXPECT_TRUE(manager.workingAgents(*other).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(manager.hasStaleTimer());

    // Between firings the cut-off stands still; a reference time far in the past makes an
    // activity last seen 300 s ago due at once.
    manager.setActivityCheckedAt(clock->now().addingSeconds(-1000));
    task->setActivities({activity("quiet", "Scout", 400s, 300s)});
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager.workingAgents(*task).size() == 1);
    ASSERT_TRUE(manager.hasStaleTimer());
    clock->advance(0ms);
    EXPECT_TRUE(manager.workingAgents(*task).isEmpty());
}
