#include "Vostrel/records/taskdescription.h"

#include "Vostrel/records/task.h"
#include "Vostrel/values/datetexts.h"

namespace Vostrel {

namespace {

const QString lineBreak = QStringLiteral("\n");

QStringList detailLines(const Task &task)
{
    QStringList lines;
    if (const auto date = task.date())
        lines.append(QStringLiteral("When: ") + dayText(*date, task.hasTime(), /*longStyle*/ false, /*withWeekday*/ true));
    if (const auto deadline = task.deadline())
        lines.append(QStringLiteral("Deadline: ") + daysLeftText(*deadline));
    if (const auto duration = task.duration())
        lines.append(QStringLiteral("Duration: ") + durationReadableText(*duration));
    if (const auto location = task.location())
        lines.append(QStringLiteral("Location: ") + location->name().value_or(QString()));
    if (const auto recurrence = task.recurrence()) {
        QString line = QStringLiteral("Repeats: ") + recurrence->displayText();
        const int streak = recurrence->streak(task.completedDays());
        if (streak >= 1)
            line += QStringLiteral(" (streak: %1)").arg(streak);
        lines.append(line);
    }
    if (const auto priority = task.priority())
        lines.append(QStringLiteral("Priority: ") + title(*priority));
    return lines;
}

} // namespace

QStringList taskAgentDescription(const Task &task)
{
    QStringList sections;
    if (const auto notes = task.notes(); notes && !notes->isEmpty())
        sections.append(QStringLiteral("Notes:\n") + *notes);

    if (const QList<Subtask> subtasks = task.subtasks(); !subtasks.isEmpty()) {
        QStringList lines;
        for (const Subtask &subtask : subtasks)
            lines.append(QStringLiteral("- [") + (subtask.isCompleted() ? u'x' : u' ') + QStringLiteral("] ")
                         + subtask.title());
        sections.append(QStringLiteral("Subtasks:\n") + lines.join(lineBreak));
    }

    if (const QList<Attachment> attachments = task.attachments(); !attachments.isEmpty()) {
        QStringList lines;
        for (const Attachment &attachment : attachments)
            lines.append(QStringLiteral("- ") + attachment.name());
        sections.append(QStringLiteral("Attachments:\n") + lines.join(lineBreak));
    }

    if (const QStringList details = detailLines(task); !details.isEmpty())
        sections.append(details.join(lineBreak));
    return sections;
}

QString taskPlainText(const Task &task)
{
    const QStringList sections = taskAgentDescription(task);
    if (sections.isEmpty())
        return task.title();
    return (QStringList{QStringLiteral("Task:\n") + task.title()} + sections).join(QStringLiteral("\n\n"));
}

} // namespace Vostrel
