#include "Vostrel/ui/window/pagesplitcontainer.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/ui/window/pageview.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtCore/QEvent>

#include <cmath>

namespace Vostrel {

namespace {

// The gap between the page cards is the divider; it draws nothing of its own.
class GapHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

QSplitterHandle *PageSplitContainer::createHandle()
{
    return new GapHandle(orientation(), this);
}

PageSplitContainer::PageSplitContainer(NavigationManager *navigation, NavigationTab *tab, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), m_navigation(navigation), m_tab(tab)
{
    setObjectName(QStringLiteral("pageSplit"));
    setHandleWidth(int(WindowRules::pageSplitDivider));
    setChildrenCollapsible(false);
    rebuild();
    if (m_tab) {
        connect(m_tab, &NavigationTab::panesChanged, this, &PageSplitContainer::rebuild);
        connect(m_tab, &NavigationTab::focusedPaneIdChanged, this, &PageSplitContainer::updateFocus);
    }
}

void PageSplitContainer::rebuild()
{
    if (!m_tab)
        return;
    QList<QUuid> ids;
    for (const TabPane &pane : m_tab->panes())
        ids.append(pane.id);
    // A pane keeps its view across focus changes and reordering.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (ids.contains(it.key())) {
            ++it;
        } else {
            it.value()->deleteLater();
            it.value()->hide();
            it.value()->setParent(nullptr);
            it = m_views.erase(it);
        }
    }
    for (int k = 0; k < m_tab->panes().size(); ++k) {
        const TabPane &pane = m_tab->panes().at(k);
        PageView *view = m_views.value(pane.id);
        if (!view) {
            view = new PageView(m_navigation, pane.page, pane.id);
            view->setObjectName(QStringLiteral("pane%1").arg(k));
            const QUuid id = pane.id;
            connect(view, &PageView::pressed, this, [this, id] {
                if (m_navigation && m_tab && m_tab->focusedPaneId() != id)
                    m_navigation->focusPane(id, m_tab);
            });
            m_views.insert(pane.id, view);
        } else {
            view->setPage(pane.page);
        }
        insertWidget(k, view);
    }
    m_arranged = ids;
    for (int k = 1; k < count(); ++k)
        handle(k)->installEventFilter(this);
    updateFocus();
    applyFraction();
}

void PageSplitContainer::updateFocus()
{
    if (!m_tab)
        return;
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        it.value()->setFocused(it.key() == m_tab->focusedPaneId());
}

void PageSplitContainer::applyFraction()
{
    if (!m_tab || count() < 2 || width() <= 0)
        return;
    const int first = int(std::lround(WindowRules::firstPaneWidth(m_tab->splitFraction(), width())));
    setSizes({first, std::max(0, width() - first - handleWidth())});
}

void PageSplitContainer::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    applyFraction();
}

bool PageSplitContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QSplitterHandle *>(watched))
        commitDividerDrag();
    return QSplitter::eventFilter(watched, event);
}

void PageSplitContainer::commitDividerDrag()
{
    if (!m_tab || count() < 2)
        return;
    m_tab->setSplitFraction(WindowRules::splitFraction(sizes().value(0), width()));
    if (m_navigation)
        m_navigation->saveTabState();
}

} // namespace Vostrel
