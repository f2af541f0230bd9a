#pragma once

#include "Vostrel/navigation/tabpane.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUuid>

namespace Vostrel {

// One window tab: one or two panes side by side. Owned by the navigation manager.
class NavigationTab : public QObject
{
    Q_OBJECT
public:
    // A tab holding exactly `pane`, focused, split at the middle.
    explicit NavigationTab(const TabPane &pane, QObject *parent = nullptr);

    QUuid id() const { return m_id; }

    const QList<TabPane> &panes() const { return m_panes; }
    // Notifies only when the panes differ.
    void setPanes(const QList<TabPane> &panes);
    QUuid focusedPaneId() const { return m_focusedPaneId; }
    void setFocusedPaneId(const QUuid &id);
    // The first pane's share of the width; not observed.
    double splitFraction() const { return m_splitFraction; }
    void setSplitFraction(double fraction) { m_splitFraction = fraction; }

    // The pane whose id is focusedPaneId, else the first; -1 only for a tab without panes.
    int focusedPaneIndex() const;
    // The position of the first pane with this id; -1 when none.
    int indexOfPane(const QUuid &id) const;
    // Replaces the first pane with the same id; nothing when none has it.
    void replacePane(const TabPane &pane);

Q_SIGNALS:
    void panesChanged();
    void focusedPaneIdChanged();

private:
    QUuid m_id = QUuid::createUuid();
    QList<TabPane> m_panes;
    QUuid m_focusedPaneId;
    double m_splitFraction = 0.5;
};

} // namespace Vostrel
