#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Vostrel {

class Task;

// A task in plain text, read from its current values; nothing is changed.

// Up to four sections, each only when it has content: "Notes:\n…", "Subtasks:\n- [x] …",
// "Attachments:\n- …", then one block of detail lines (When, Deadline, Duration, Location,
// Repeats, Priority). The title is not part of it: the agent prompt carries it in its own
// header.
QStringList taskAgentDescription(const Task &task);

// The title alone when the task has no section; otherwise "Task:\n" + title followed by the
// sections, separated by blank lines. The text of a copied task.
QString taskPlainText(const Task &task);

} // namespace Vostrel
