#include "Vostrel/ui/window/toolbar.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/window/toolbarnewtabbutton.h"
#include "Vostrel/ui/window/toolbartabstrip.h"
#include "Vostrel/ui/window/windowdragarea.h"

#include <QtGui/QDesktopServices>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QBoxLayout>

namespace Vostrel {

Toolbar::Toolbar(const ToolbarPageSection::Managers &managers, QWidget *parent)
    : QWidget(parent), m_navigation(managers.navigation)
{
    NavigationManager *navigation = managers.navigation;
    setObjectName(QStringLiteral("toolbar"));
    setFixedHeight(stripHeight);
    WindowDragArea::install(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 15, 0);
    // The strip's own padding of 10 keeps the gaps on either side of it.
    row->setSpacing(0);

    m_sidebarButton = new GlyphButton(QStringLiteral("ryx.sidebar"), this);
    m_sidebarButton->setObjectName(QStringLiteral("sidebarToggle"));
    m_sidebarButton->setButtonSize(28);
    m_sidebarButton->setAccessibleName(tr("Toggle Sidebar"));
    row->addWidget(m_sidebarButton);

    m_tabs = new ToolbarTabStrip(navigation, this);
    row->addWidget(m_tabs, 0);

    m_newTabButton = new ToolbarNewTabButton(navigation, managers.features, managers.data, this);
    row->addWidget(m_newTabButton);
    row->addStretch(1);
    row->addSpacing(pageSectionSpacing);

    m_pageSection = new ToolbarPageSection(managers, this);
    row->addWidget(m_pageSection);

    // The full toolbar while it fits beside the selected tab, else the compact one.
    connect(m_pageSection, &ToolbarPageSection::controlsChanged, this, &Toolbar::updateCompact, Qt::QueuedConnection);
    if (m_navigation) {
        connect(m_navigation, &NavigationManager::tabsChanged, this, &Toolbar::updateCompact, Qt::QueuedConnection);
        connect(m_navigation, &NavigationManager::selectedTabChanged, this, &Toolbar::updateCompact,
                Qt::QueuedConnection);
    }
    connect(m_sidebarButton, &GlyphButton::clicked, this, [this] {
        if (m_navigation)
            m_navigation->toggleSidebar();
    });
    if (m_navigation)
        connect(m_navigation, &NavigationManager::showSidebarChanged, this, &Toolbar::updateSidebarButton);
    updateSidebarButton();
}

int Toolbar::widthNeeded(bool compact)
{
    const QMargins margins = layout()->contentsMargins();
    return margins.left() + margins.right() + m_sidebarButton->minimumSizeHint().width()
        + m_tabs->minimumSizeHint().width() + m_newTabButton->minimumSizeHint().width() + pageSectionSpacing
        + m_pageSection->widthFor(compact);
}

void Toolbar::updateCompact()
{
    const bool compact = width() < widthNeeded(false);
    if (compact == m_pageSection->isCompact())
        return;
    m_pageSection->setCompact(compact);
    Q_EMIT compactChanged(compact);
}

void Toolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateCompact();
}

void Toolbar::updateSidebarButton()
{
    const bool shown = !m_navigation || m_navigation->showSidebar();
    m_sidebarButton->setHelp(tr("Sidebar"), QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
    m_sidebarButton->setHighlighted(shown);
}

std::optional<QString> Toolbar::segmentShortcutText(int index)
{
    if (index < 0 || index >= 9)
        return std::nullopt;
    return QStringLiteral("⌘%1").arg(index + 1);
}

bool Toolbar::isOpenableMeetingLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.scheme() == u"https")
        return !url.host().isEmpty();
    return url.scheme() == u"facetime";
}

std::expected<void, QString> Toolbar::openMeetingLink(const QUrl &url)
{
    if (!isOpenableMeetingLink(url))
        return std::unexpected(tr("Vostrel opens only https meeting links."));
    if (!QDesktopServices::openUrl(url))
        return std::unexpected(tr("No application on this computer opens %1 links.").arg(url.scheme()));
    return {};
}

void Toolbar::paintEvent(QPaintEvent *)
{
    // The strip is the window's background; the page cards below carry the colour.
}

void Toolbar::mousePressEvent(QMouseEvent *event)
{
    // The empty toolbar moves the window through the window system.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void Toolbar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QWidget *top = window();
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
    }
}

} // namespace Vostrel
