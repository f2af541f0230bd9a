#include "Vostrel/ui/window/toolbarnoteslayoutcontrol.h"

#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/navigation/uilayout.h"

namespace Vostrel {

namespace {

QList<SegmentedTab> layoutOptions()
{
    // Kanban is not offered for notes.
    QList<SegmentedTab> options;
    for (UILayout layout : {UILayout::default_, UILayout::gallery})
        options.append({ToolbarNotesLayoutControl::idOf(layout), tabTitle(layout), tabIcon(layout)});
    return options;
}

} // namespace

QVariant ToolbarNotesLayoutControl::idOf(UILayout layout)
{
    return toString(layout);
}

ToolbarNotesLayoutControl::ToolbarNotesLayoutControl(TaskManager *tasks, QWidget *parent)
    : ToolbarSegmentedControl(layoutOptions(), idOf(tasks ? tasks->currentCollectionDisplay().layout : UILayout::default_),
                              3, parent),
      m_tasks(tasks)
{
    setObjectName(QStringLiteral("notesLayoutControl"));
    connect(this, &ToolbarSegmentedControl::chosen, this, &ToolbarNotesLayoutControl::choose);
    if (m_tasks)
        connect(m_tasks, &TaskManager::collectionDisplaysChanged, this, &ToolbarNotesLayoutControl::follow);
}

void ToolbarNotesLayoutControl::choose(const QVariant &id)
{
    if (!m_tasks)
        return;
    const std::optional<UILayout> layout = uiLayoutFromString(id.toString());
    if (!layout)
        return;
    ItemCollectionDisplay display = m_tasks->currentCollectionDisplay();
    display.layout = *layout;
    m_tasks->setCollectionDisplay(display, m_tasks->currentItemCollection());
}

void ToolbarNotesLayoutControl::follow()
{
    if (m_tasks)
        setSelectedId(idOf(m_tasks->currentCollectionDisplay().layout));
}

} // namespace Vostrel
