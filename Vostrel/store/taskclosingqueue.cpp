#include "Vostrel/store/taskclosingqueue.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"

namespace Vostrel {

void TaskClosingQueue::enqueue(Task &task, Status &status)
{
    task.setPendingStatus(&status);
    pendingIds.insert(task.id());
}

void TaskClosingQueue::takeOut(Task &task)
{
    task.setPendingStatus(nullptr);
    pendingIds.remove(task.id());
}

void TaskClosingQueue::cancel()
{
    if (pendingClose)
        pendingClose->cancel();
}

void TaskClosingQueue::schedule(QObject *context, std::function<void()> apply)
{
    cancel();
    pendingClose = Platform::Clock::current().schedule(delay, context, std::move(apply));
}

} // namespace Vostrel
