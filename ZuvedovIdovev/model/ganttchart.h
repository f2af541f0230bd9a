#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed Gantt chart: tasks on a time axis counted in days from the earliest start, grouped
// in sections. No calendar dates are kept.
struct GanttChart
{
    enum class Status { normal, active, done, critical };

    // The text form of a status ("normal", "active", "done", "critical"), and the status of an
    // exact, case-sensitive text.
    static QString rawValue(Status status);
    static std::optional<Status> statusFromText(QStringView text);

    // Identified by `id`, which other tasks name in "after" references.
    struct Task
    {
        QString id;
        QString label;
        // Empty for tasks before the first section line.
        QString section;
        // Days from the start of the earliest task of the chart.
        double start = 0;
        // Days, never negative; 0 for a milestone.
        double length = 0;
        bool isMilestone = false;
        Status status = Status::normal;

        double end() const { return start + length; }

        friend bool operator==(const Task &, const Task &);
    };

    std::optional<QString> title;
    QList<Task> tasks;
    // Names in order of first appearance, each once.
    QList<QString> sections;

    friend bool operator==(const GanttChart &, const GanttChart &);
};

size_t qHash(const GanttChart::Task &value, size_t seed = 0);
size_t qHash(const GanttChart &value, size_t seed = 0);

} // namespace ZuvedovIdovev
