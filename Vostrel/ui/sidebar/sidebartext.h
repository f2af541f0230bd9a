#pragma once

#include <QtCore/QString>

#include <cstdint>

namespace Vostrel {

// Texts the sidebar's header, footer and popovers derive from records and backend answers.
namespace SidebarText {

// The first character as the reader sees it (a whole emoji or accented letter), upper-cased;
// "?" for an empty or blank name.
QString initials(const QString &name);
// A workspace's initial: the first character of the trimmed name, upper-cased; "W" for an empty
// or blank name.
QString workspaceInitial(const QString &name);
// The whole percentage `part` makes of `whole`, rounded down, in 0 to 100, computed on
// integers so that 29 of 100 is 29; 0 when `whole` is not positive.
int percent(std::int64_t part, std::int64_t whole);
// A progress fraction as a whole percentage, truncated, in 0 to 100: 0.29 is 29 (the product
// 0.29 × 100 falls just below 29 in binary), 0.999 is 99; not a number is 0.
int progressPercent(double fraction);
// Two record ids name the same record: UUIDs compare as UUIDs (case and braces aside),
// anything else as exact text.
bool sameId(const QString &a, const QString &b);
// The hint of an empty lists section; its noun follows the tasks feature.
QString listsEmptyState(bool tasksEnabled);

} // namespace SidebarText

} // namespace Vostrel
