#pragma once

#include "ZuvedovIdovev/model/ganttchart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The Gantt grammar: "title " and "section " lines, setting lines (skipped), and task lines
// "label: piece, piece, ..." whose pieces are status tags, "milestone", "after" references,
// dates, durations or the task's id. Starts are shifted so that the earliest task starts at 0.
// No diagram without a task.
std::optional<GanttChart> parseGantt(const QList<QString> &lines);

// A year-month-day date ("2024-01-31", four-digit year) as its Julian Day Number, or nothing.
// The day is checked against 1 to 31 only, so 2024-2-30 is the day after 2024-02-29.
std::optional<double> parseGanttDate(QStringView text);

// A duration in days: a plain number of days, or a number with the unit "ms", "s", "m", "h",
// "d", "w", "M" or "y"; nothing for a negative number or an unknown unit. Plain numbers and
// units of a day or longer are capped at `ganttMaxDurationDays`.
std::optional<double> parseGanttDuration(QStringView text);

inline constexpr double ganttMaxDurationDays = 36500;

std::optional<MermaidDiagram> ganttGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
