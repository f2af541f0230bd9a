#pragma once

#include "Vostrel/navigation/uilayout.h"
#include "Vostrel/ui/window/toolbarsegmentedcontrol.h"

#include <QtCore/QPointer>

namespace Vostrel {

class TaskManager;

// The notes page's choice between the list and the gallery layout, bound to the display of the
// focused pane's collection: a choice writes that display back with only its layout changed,
// and a change made elsewhere moves the selection.
class ToolbarNotesLayoutControl : public ToolbarSegmentedControl
{
    Q_OBJECT
public:
    explicit ToolbarNotesLayoutControl(TaskManager *tasks, QWidget *parent = nullptr);

    // The segment id of a layout.
    static QVariant idOf(UILayout layout);

private:
    void choose(const QVariant &id);
    void follow();

    QPointer<TaskManager> m_tasks;
};

} // namespace Vostrel
