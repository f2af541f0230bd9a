#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// One block the editor hands to its host when blocks are grouped into a task.
struct NoteTaskItem
{
    QString title;
    bool isDone = false;

    bool operator==(const NoteTaskItem &) const = default;
};

} // namespace NoteEditor
