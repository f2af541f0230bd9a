#include "Vostrel/ui/window/navigationsplitcontainer.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLayout>

#include <cmath>

namespace Vostrel {

namespace {

// The divider draws nothing; its grab area is a thin strip.
class InvisibleHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

NavigationSplitContainer::NavigationSplitContainer(NavigationManager *navigation, QWidget *sidebar, QWidget *content,
                                                   QWidget *parent)
    : QSplitter(Qt::Horizontal, parent),
      m_navigation(navigation),
      m_state(navigation ? navigation->sidebarWidth() : WindowRules::sidebarMinimumWidth,
              navigation ? navigation->showSidebar() : true),
      m_sidebar(sidebar),
      m_content(content)
{
    setObjectName(QStringLiteral("navigationSplit"));
    setHandleWidth(4);
    setChildrenCollapsible(false);
    sidebar->setMinimumWidth(int(WindowRules::sidebarMinimumWidth));
    sidebar->setMaximumWidth(int(WindowRules::sidebarMaximumWidth));
    addWidget(sidebar);
    addWidget(content);
    setCollapsible(0, true);
    setCollapsible(1, false);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    handle(1)->installEventFilter(this);
    connect(this, &QSplitter::splitterMoved, this, &NavigationSplitContainer::onSplitterMoved);
    if (m_navigation) {
        connect(m_navigation, &NavigationManager::showSidebarChanged, this,
                [this] { setSidebarVisible(m_navigation->showSidebar()); });
    }
}

QSplitterHandle *NavigationSplitContainer::createHandle()
{
    return new InvisibleHandle(orientation(), this);
}

bool NavigationSplitContainer::isSidebarCollapsed() const
{
    return sizes().value(0) == 0 || !m_sidebar->isVisibleTo(this);
}

void NavigationSplitContainer::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    if (!m_positioned && width() > 0) {
        m_positioned = true;
        const int side = int(std::lround(m_state.lastReportedWidth()));
        m_applying = true;
        if (m_state.isCollapsed())
            setSizes({0, width()});
        else
            setSizes({side, std::max(0, width() - side - handleWidth())});
        m_applying = false;
    }
    if (const auto fits = m_state.updateFit(width())) {
        applyCollapsed(m_state.isCollapsed(), false);
        if (m_navigation)
            m_navigation->setSidebarFits(*fits);
    }
}

void NavigationSplitContainer::setSidebarVisible(bool visible)
{
    m_state.setWantsSidebar(visible);
    if (isSidebarCollapsed() == m_state.isCollapsed())
        return;
    applyCollapsed(m_state.isCollapsed(), true);
}

void NavigationSplitContainer::applyCollapsed(bool collapsed, bool animated)
{
    if (m_animation)
        m_animation->stop();
    const int target = collapsed ? 0 : int(std::lround(m_state.lastReportedWidth()));
    const int from = sizes().value(0);
    // The content keeps a 5-point gutter at the window's edge while the sidebar is away.
    m_content->setContentsMargins(collapsed ? int(WindowRules::contentGutter) : 0, 0, 0, 0);
    if (!animated || !isVisible() || from == target) {
        m_applying = true;
        setSizes({target, std::max(0, width() - target - handleWidth())});
        m_applying = false;
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(250);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            const int side = value.toInt();
            m_applying = true;
            // Below its minimum the sidebar can only be folded; during the animation it slides.
            m_sidebar->setMinimumWidth(0);
            setSizes({side, std::max(0, width() - side - handleWidth())});
            m_applying = false;
        });
        connect(m_animation, &QVariantAnimation::finished, this,
                [this] { m_sidebar->setMinimumWidth(int(WindowRules::sidebarMinimumWidth)); });
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(target);
    m_animation->start();
}

void NavigationSplitContainer::onSplitterMoved()
{
    if (m_applying)
        return;
    const bool collapsed = sizes().value(0) == 0;
    m_content->setContentsMargins(collapsed ? int(WindowRules::contentGutter) : 0, 0, 0, 0);
    if (const auto visible = m_state.handleCollapseChange(collapsed); visible && m_navigation) {
        if (*visible != m_navigation->showSidebar())
            m_navigation->setShowSidebar(*visible);
    }
}

bool NavigationSplitContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == handle(1) && event->type() == QEvent::MouseButtonRelease)
        commitDividerDrag();
    return QSplitter::eventFilter(watched, event);
}

void NavigationSplitContainer::commitDividerDrag()
{
    const int side = sizes().value(0);
    const auto width = m_state.reportWidth(side, side == 0);
    if (!width)
        return;
    m_state.acceptReportedWidth(*width);
    if (m_navigation)
        m_navigation->setSidebarWidth(*width);
}

} // namespace Vostrel
