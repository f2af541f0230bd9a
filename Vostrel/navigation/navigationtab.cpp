#include "Vostrel/navigation/navigationtab.h"

namespace Vostrel {

NavigationTab::NavigationTab(const TabPane &pane, QObject *parent)
    : QObject(parent), m_panes{pane}, m_focusedPaneId(pane.id)
{
}

void NavigationTab::setPanes(const QList<TabPane> &panes)
{
    if (m_panes == panes)
        return;
    m_panes = panes;
    Q_EMIT panesChanged();
}

void NavigationTab::setFocusedPaneId(const QUuid &id)
{
    if (m_focusedPaneId == id)
        return;
    m_focusedPaneId = id;
    Q_EMIT focusedPaneIdChanged();
}

int NavigationTab::focusedPaneIndex() const
{
    const int index = indexOfPane(m_focusedPaneId);
    if (index >= 0)
        return index;
    return m_panes.isEmpty() ? -1 : 0;
}

int NavigationTab::indexOfPane(const QUuid &id) const
{
    for (int i = 0; i < m_panes.size(); ++i) {
        if (m_panes.at(i).id == id)
            return i;
    }
    return -1;
}

void NavigationTab::replacePane(const TabPane &pane)
{
    const int index = indexOfPane(pane.id);
    if (index < 0)
        return;
    QList<TabPane> panes = m_panes;
    panes[index] = pane;
    setPanes(panes);
}

} // namespace Vostrel
