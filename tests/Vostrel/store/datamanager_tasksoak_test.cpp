// Random sequences of task operations, undo and redo while writes fail now and then: once the
// store accepts writes again, every record's row says what the record says.

#include "taskstorefixture.h"

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class TaskSoakTest : public TaskStoreTest, public ::testing::WithParamInterface<quint32>
{
protected:
    void failWrites(bool on)
    {
        if (on == failing)
            return;
        failing = on;
        if (on) {
            execute(QStringLiteral("CREATE TRIGGER refuse_updates BEFORE UPDATE ON tasks BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
            execute(QStringLiteral("CREATE TRIGGER refuse_comments BEFORE INSERT ON task_comments BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        } else {
            execute(QStringLiteral("DROP TRIGGER refuse_updates"));
            execute(QStringLiteral("DROP TRIGGER refuse_comments"));
        }
    }

    bool failing = false;
};

} // namespace

TEST_P(TaskSoakTest, NothingIsLostWhileWritesFailAndComeBack)
{
    QRandomGenerator random(GetParam());
    QList<QPointer<Task>> made;
    QStringList commentIds;
    const auto pick = [&]() -> Task * {
        QList<Task *> cached = manager.allTasks().values();
        std::sort(cached.begin(), cached.end(), [](const Task *a, const Task *b) { return a->id() < b->id(); });
        return cached.isEmpty() ? nullptr : cached.at(random.bounded(int(cached.size())));
    };

    for (int step = 0; step < 400; ++step) {
        switch (random.bounded(11)) {
        case 0:
        case 1: {
            NewTask values;
            values.title = QStringLiteral("task %1").arg(step);
            if (auto created = manager.createTask(values))
                made.append(*created);
            break;
        }
        case 2:
            if (Task *task = pick())
                manager.toggleStatusCategory(StatusCategory::done, {task}, true);
            break;
        case 3:
            if (Task *task = pick())
                manager.setStatus({task}, random.bounded(2) ? *active : *cancelled);
            break;
        case 4:
            if (Task *task = pick())
                manager.deleteTasks({task});
            break;
        case 5:
            if (undo.canUndo())
                undo.undo();
            break;
        case 6:
            if (undo.canRedo())
                undo.redo();
            break;
        case 7:
            if (Task *task = pick()) {
                if (auto comment = manager.addTaskComment(QStringLiteral("c%1").arg(step), nullptr, *task))
                    commentIds.append(comment->id());
            }
            break;
        case 8:
            if (Task *task = pick())
                task->setTitle(QStringLiteral("renamed %1").arg(step));
            break;
        case 9:
            failWrites(random.bounded(3) == 0);
            break;
        case 10:
            if (Task *task = pick()) {
                if (auto copy = manager.duplicateTask(*task, Platform::Date::now(), false))
                    made.append(*copy);
            }
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        clock->advance(std::chrono::milliseconds(random.bounded(1500)));
        db->database().waitForIdle();
        QCoreApplication::processEvents();
    }

    failWrites(false);
    manager.prepareForQuit();
    settle();
    BatchSaveManager::shared().flushAndWait();
    settle();

    int checked = 0;
    for (const QPointer<Task> &task : std::as_const(made)) {
        if (!task)
            continue;
        const auto stored = row(QStringLiteral("tasks"), task->id());
        ASSERT_TRUE(stored) << "task " << task->id().toStdString() << " has no row";
        EXPECT_EQ(stored->value(QStringLiteral("title")).toString(), task->title());
        EXPECT_EQ(stored->value(QStringLiteral("status_id")).toString(), task->statusId().value_or(QString()));
        EXPECT_EQ(stored->value(QStringLiteral("closed_at")).isNull(), !task->closedAt());
        EXPECT_EQ(stored->value(QStringLiteral("deleted_at")).isNull(), !task->deletedAt());
        ++checked;
    }
    EXPECT_GT(checked, 20);
    for (const QString &id : std::as_const(commentIds))
        EXPECT_TRUE(row(QStringLiteral("task_comments"), id)) << "comment " << id.toStdString() << " was lost";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TaskSoakTest, ::testing::Values(1u, 7u, 2026u));
