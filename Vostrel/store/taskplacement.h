#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace Vostrel {

class Task;

// Whether `candidate` is an open task beside `reference` in its list: same list and the
// given section (absent equals absent).
bool isOpenSibling(const Task &candidate, const Task &reference, const std::optional<QString> &sectionId);

// The key for a task placed directly after the one holding `key`: between `key` and the
// smallest key (read by `keyOf`) of `tasks` that sorts after it; open-ended when none does.
QString rankAfter(const QString &key, const QList<Task *> &tasks, const QString &(Task::*keyOf)() const);

// A key between `lower` and `upper` that always exists: when no key lies strictly between
// the two, the one right after `lower`.
QString rankBetweenOrAfter(const QString &lower, const std::optional<QString> &upper);

} // namespace Vostrel
