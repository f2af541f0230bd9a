#pragma once

#include "Vostrel/focus/focusitem.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <optional>

namespace Vostrel {

class FocusSegment;
class List;
class Note;
class Task;

// What a property picker edits. Holds the shared records (owned by the caches) and changes
// none of them itself.
class PropertyPickerTarget
{
public:
    enum class Kind { tasks, selection, session, focusItem, newSession };

    // Sets are kept as lists in their iteration order, each record once.
    static PropertyPickerTarget tasks(const QList<Task *> &tasks);
    static PropertyPickerTarget selection(const QList<Task *> &tasks, const QList<Note *> &notes, List *in);
    static PropertyPickerTarget session(FocusSegment *segment);
    static PropertyPickerTarget focusItem(std::optional<FocusItem> item);
    static PropertyPickerTarget newSession();

    Kind kind() const { return m_kind; }
    QList<Task *> taskRecords() const { return m_tasks; }
    QList<Note *> noteRecords() const { return m_notes; }
    // The list the selection was made in, when there is one.
    List *selectionList() const { return m_in; }
    FocusSegment *segment() const { return m_segment; }
    std::optional<FocusItem> item() const { return m_item; }

private:
    explicit PropertyPickerTarget(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QList<Task *> m_tasks;
    QList<Note *> m_notes;
    List *m_in = nullptr;
    FocusSegment *m_segment = nullptr;
    std::optional<FocusItem> m_item;
};

} // namespace Vostrel
