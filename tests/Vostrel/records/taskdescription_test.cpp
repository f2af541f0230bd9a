#include "Vostrel/records/task.h"
#include "Vostrel/records/taskdescription.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace Vostrel;
using Platform::Date;

namespace {

// Tuesday 10 March 2026, 11:00 in Prague.
Date localTime(int day, int hour, int minute)
{
    return Date::fromQDateTime(QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime));
}

class TaskDescription : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock{localTime(10, 11, 0)};

    // A task filled with saving off, so that no side effect (default dates, ranks) interferes.
    std::unique_ptr<Task> makeTask(const QString &title, const std::function<void(Task &)> &fill = {})
    {
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setTitle(title);
        if (fill)
            fill(*task);
        return task;
    }
};

} // namespace

TEST_F(TaskDescription, SectionsAndPlainText)
{
    struct Case
    {
        const char *name;
        QString title;
        std::function<void(Task &)> fill;
        QStringList sections;
        QString plainText;
    };
    const Case cases[] = {
        {"title only", QStringLiteral("Milk"), {}, {}, QStringLiteral("Milk")},
        {"empty notes give no section", QStringLiteral("Milk"),
         [](Task &t) { t.setNotes(QString()); }, {}, QStringLiteral("Milk")},
        {"the example", QStringLiteral("Call the plumber"),
         [](Task &t) {
             t.setNotes(QStringLiteral("Ask about the boiler"));
             t.setSubtasks({Subtask(QStringLiteral("Find the number"), true), Subtask(QStringLiteral("List the questions"))});
             t.setDate(localTime(10, 14, 30));
             t.setHasTime(true);
             t.setPriority(Priority::important);
         },
         {QStringLiteral("Notes:\nAsk about the boiler"),
          QStringLiteral("Subtasks:\n- [x] Find the number\n- [ ] List the questions"),
          QStringLiteral("When: Today at 14:30\nPriority: Important")},
         QStringLiteral("Task:\nCall the plumber\n\nNotes:\nAsk about the boiler\n\nSubtasks:\n- [x] Find the "
                        "number\n- [ ] List the questions\n\nWhen: Today at 14:30\nPriority: Important")},
        {"empty title with content", QString(), [](Task &t) { t.setNotes(QStringLiteral("x")); },
         {QStringLiteral("Notes:\nx")}, QStringLiteral("Task:\n\n\nNotes:\nx")},
        {"attachments in stored order", QStringLiteral("Files"),
         [](Task &t) {
             t.setAttachments({Attachment(QStringLiteral("z.pdf"), QUrl(QStringLiteral("file:///z.pdf"))),
                               Attachment(QStringLiteral("a.png"), QUrl(QStringLiteral("file:///a.png")))});
         },
         {QStringLiteral("Attachments:\n- z.pdf\n- a.png")}, QStringLiteral("Task:\nFiles\n\nAttachments:\n- z.pdf\n- a.png")},
        {"day without time", QStringLiteral("T"), [](Task &t) { t.setDate(localTime(10, 0, 0)); },
         {QStringLiteral("When: Today")}, QStringLiteral("Task:\nT\n\nWhen: Today")},
        {"tomorrow at nine", QStringLiteral("T"),
         [](Task &t) {
             t.setDate(localTime(11, 9, 0));
             t.setHasTime(true);
         },
         {QStringLiteral("When: Tomorrow at 09:00")}, QStringLiteral("Task:\nT\n\nWhen: Tomorrow at 09:00")},
        {"every detail line in order", QStringLiteral("T"),
         [](Task &t) {
             t.setPriority(Priority::critical);
             t.setRecurrence(Recurrence(Recurrence::Frequency::daily));
             t.setLocation(MapItem(MapItem::Coordinate{1, 2}, QStringLiteral("Office")));
             t.setDuration(Task::Duration(5400));
             t.setDeadline(localTime(13, 12, 0));
             t.setDate(localTime(10, 0, 0));
         },
         {QStringLiteral("When: Today\nDeadline: 3 days left\nDuration: 1 hour 30 minutes\nLocation: Office\n"
                         "Repeats: Daily\nPriority: Critical")},
         QStringLiteral("Task:\nT\n\nWhen: Today\nDeadline: 3 days left\nDuration: 1 hour 30 minutes\n"
                        "Location: Office\nRepeats: Daily\nPriority: Critical")},
        {"place without a name", QStringLiteral("T"),
         [](Task &t) { t.setLocation(MapItem(MapItem::Coordinate{1, 2}, std::nullopt)); },
         {QStringLiteral("Location: ")}, QStringLiteral("Task:\nT\n\nLocation: ")},
        {"duration under a minute", QStringLiteral("T"), [](Task &t) { t.setDuration(Task::Duration(45)); },
         {QStringLiteral("Duration: 0 minutes")}, QStringLiteral("Task:\nT\n\nDuration: 0 minutes")},
        {"deadline passed", QStringLiteral("T"), [](Task &t) { t.setDeadline(localTime(8, 9, 0)); },
         {QStringLiteral("Deadline: 2 days ago")}, QStringLiteral("Task:\nT\n\nDeadline: 2 days ago")},
        {"streak of one", QStringLiteral("T"),
         [](Task &t) {
             t.setRecurrence(Recurrence(Recurrence::Frequency::daily));
             t.setCompletedDays({Platform::sharedCalendar().startOfDay(Date::now())});
         },
         {QStringLiteral("Repeats: Daily (streak: 1)")}, QStringLiteral("Task:\nT\n\nRepeats: Daily (streak: 1)")},
        {"low priority alone", QStringLiteral("T"), [](Task &t) { t.setPriority(Priority::low); },
         {QStringLiteral("Priority: Low")}, QStringLiteral("Task:\nT\n\nPriority: Low")},
    };
    for (const Case &c : cases) {
        const auto task = makeTask(c.title, c.fill);
        EXPECT_EQ(taskAgentDescription(*task), c.sections) << c.name;
        EXPECT_EQ(taskPlainText(*task), c.plainText) << c.name;
    }
}
