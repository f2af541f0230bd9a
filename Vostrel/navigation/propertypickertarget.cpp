#include "Vostrel/navigation/propertypickertarget.h"

namespace Vostrel {

namespace {

template<typename T>
QList<T *> distinct(const QList<T *> &records)
{
    QList<T *> out;
    for (T *record : records) {
        if (record && !out.contains(record))
            out.append(record);
    }
    return out;
}

} // namespace

PropertyPickerTarget PropertyPickerTarget::tasks(const QList<Task *> &tasks)
{
    PropertyPickerTarget target(Kind::tasks);
    target.m_tasks = distinct(tasks);
    return target;
}

PropertyPickerTarget PropertyPickerTarget::selection(const QList<Task *> &tasks, const QList<Note *> &notes, List *in)
{
    PropertyPickerTarget target(Kind::selection);
    target.m_tasks = distinct(tasks);
    target.m_notes = distinct(notes);
    target.m_in = in;
    return target;
}

PropertyPickerTarget PropertyPickerTarget::session(FocusSegment *segment)
{
    PropertyPickerTarget target(Kind::session);
    target.m_segment = segment;
    return target;
}

PropertyPickerTarget PropertyPickerTarget::focusItem(std::optional<FocusItem> item)
{
    PropertyPickerTarget target(Kind::focusItem);
    target.m_item = std::move(item);
    return target;
}

PropertyPickerTarget PropertyPickerTarget::newSession()
{
    return PropertyPickerTarget(Kind::newSession);
}

} // namespace Vostrel
