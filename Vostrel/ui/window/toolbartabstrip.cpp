#include "Vostrel/ui/window/toolbartabstrip.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/ui/presentation/custompopover.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/ui/window/toolbarnewtabpopover.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace Vostrel {

namespace {

constexpr double segmentMaxWidth = 170;
constexpr double iconSide = 14;
constexpr double horizontalPadding = 10;
constexpr double tabHeight = 30;

QFont tabFont() { return AppFont::system(13, QFont::Medium); }

} // namespace

ToolbarTabStrip::ToolbarTabStrip(NavigationManager *navigation, QWidget *parent)
    : QWidget(parent), m_navigation(navigation)
{
    setObjectName(QStringLiteral("tabStrip"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(int(tabHeight) + 4);
    if (m_navigation) {
        connect(m_navigation, &NavigationManager::tabsChanged, this, &ToolbarTabStrip::refresh);
        connect(m_navigation, &NavigationManager::selectedTabChanged, this, &ToolbarTabStrip::refresh);
    }
    m_pickerAnchor = new QWidget(this);
    m_pickerAnchor->setObjectName(QStringLiteral("pagePickerAnchor"));
    m_pickerAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pickerAnchor->hide();
    const QPointer<ToolbarTabStrip> self(this);
    auto binding = PresentationBinding::flag([self] { return self && self->m_showsPicker; },
                                             [self](bool shown) {
                                                 if (!self)
                                                     return;
                                                 self->m_showsPicker = shown;
                                                 if (!shown)
                                                     self->m_pickerAnchor->hide();
                                             },
                                             CustomPopover::flagIdentifier());
    m_picker = new CustomPopover(m_pickerAnchor, std::move(binding), PopoverEdge::bottom, 11, 0,
                                 [self](const QString &) -> QWidget * {
                                     if (!self || !self->m_navigation)
                                         return nullptr;
                                     NavigationManager *navigation = self->m_navigation;
                                     // Chooses for the pane it was opened from; a pane closed or
                                     // moved away meanwhile is left alone.
                                     return new ToolbarNewTabPopover(
                                         navigation, navigation->featureManager(), navigation->dataManager(),
                                         [self](const NavigationPage &page) {
                                             if (self && self->m_navigation)
                                                 pickPage(*self->m_navigation, self->m_pickerTab.data(),
                                                          self->m_pickerPane, page);
                                         });
                                 });
    refresh();
}

ToolbarNewTabPopover *ToolbarTabStrip::pagePicker() const
{
    const PopoverPanelController *open = m_picker->controller();
    return open && open->panel() ? open->panel()->findChild<ToolbarNewTabPopover *>() : nullptr;
}

QRectF ToolbarTabStrip::segmentRect(int tab, int pane) const
{
    const QList<QRectF> rects = tabRects();
    if (!m_navigation || tab < 0 || tab >= rects.size())
        return {};
    double x = rects.at(tab).left();
    for (const Segment &segment : segments(m_navigation->tabs().at(tab))) {
        if (segment.pane == pane)
            return QRectF(x, rects.at(tab).top(), segment.width, rects.at(tab).height());
        x += segment.width;
    }
    return rects.at(tab);
}

void ToolbarTabStrip::openPagePicker(NavigationTab *tab, int pane)
{
    if (!m_navigation || !tab || pane >= tab->panes().size())
        return;
    m_pickerTab = tab;
    m_pickerPane = tab->panes().at(pane).id;
    m_pickerAnchor->setGeometry(segmentRect(int(m_navigation->tabs().indexOf(tab)), pane).toAlignedRect());
    m_pickerAnchor->show();
    m_showsPicker = true;
    m_picker->sync();
}

void ToolbarTabStrip::refresh()
{
    QList<QUuid> ids;
    if (m_navigation) {
        for (NavigationTab *tab : m_navigation->tabs()) {
            ids.append(tab->id());
            // A split or a new page changes the tab's width.
            connect(tab, &NavigationTab::panesChanged, this, &ToolbarTabStrip::refresh, Qt::UniqueConnection);
            connect(tab, &NavigationTab::focusedPaneIdChanged, this, qOverload<>(&QWidget::update),
                    Qt::UniqueConnection);
        }
    }
    m_drag.setOrder(ids);
    if (m_navigation) {
        for (NavigationTab *tab : m_navigation->tabs())
            m_drag.setWidth(tab->id(), tabWidth(tab));
    }
    updateGeometry();
    ensureSelectedVisible();
    update();
}

double ToolbarTabStrip::contentWidth() const
{
    double width = horizontalPadding;
    if (m_navigation) {
        for (NavigationTab *tab : m_navigation->tabs())
            width += m_drag.width(tab->id()) + TabDragState::spacing;
        if (!m_navigation->tabs().isEmpty())
            width -= TabDragState::spacing;
    }
    return width + horizontalPadding;
}

double ToolbarTabStrip::maximumScrollOffset() const
{
    return std::max(0.0, contentWidth() - width());
}

void ToolbarTabStrip::setScrollOffset(double offset)
{
    offset = std::clamp(offset, 0.0, maximumScrollOffset());
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    if (m_showsPicker && m_pickerTab && m_navigation) {
        const int pane = m_pickerTab->indexOfPane(m_pickerPane);
        m_pickerAnchor->setGeometry(segmentRect(int(m_navigation->tabs().indexOf(m_pickerTab.data())), pane).toAlignedRect());
    }
    update();
}

void ToolbarTabStrip::ensureSelectedVisible()
{
    // Whatever narrows the strip or selects another tab, the selected tab stays in view.
    double offset = std::clamp(m_scrollOffset, 0.0, maximumScrollOffset());
    NavigationTab *selected = m_navigation ? m_navigation->selectedTab() : nullptr;
    const qsizetype index = selected ? m_navigation->tabs().indexOf(selected) : -1;
    if (index >= 0) {
        double left = horizontalPadding;
        for (qsizetype k = 0; k < index; ++k)
            left += m_drag.width(m_navigation->tabs().at(k)->id()) + TabDragState::spacing;
        const double right = left + m_drag.width(selected->id());
        if (right + horizontalPadding > offset + width())
            offset = right + horizontalPadding - width();
        if (left - horizontalPadding < offset)
            offset = left - horizontalPadding;
    }
    m_scrollOffset = std::clamp(offset, 0.0, maximumScrollOffset());
    update();
}

void ToolbarTabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensureSelectedVisible();
}

void ToolbarTabStrip::wheelEvent(QWheelEvent *event)
{
    // A sideways swipe or the wheel scrolls the tabs when they do not all fit.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    double delta = 0;
    if (!pixels.isNull())
        delta = std::abs(pixels.x()) >= std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        delta = (std::abs(angle.x()) >= std::abs(angle.y()) ? angle.x() : angle.y()) / 8.0 * 2;
    if (maximumScrollOffset() <= 0 || delta == 0) {
        event->ignore();
        return;
    }
    setScrollOffset(m_scrollOffset - delta);
    event->accept();
}

QList<ToolbarTabStrip::Segment> ToolbarTabStrip::segments(const NavigationTab *tab) const
{
    QList<Segment> result;
    const QFontMetricsF metrics(tabFont());
    for (int k = 0; k < tab->panes().size(); ++k) {
        const double text = metrics.horizontalAdvance(tab->panes().at(k).page.title());
        result.append({k, std::min(segmentMaxWidth, horizontalPadding * 2 + iconSide + 6 + text + 16)});
    }
    return result;
}

double ToolbarTabStrip::tabWidth(const NavigationTab *tab) const
{
    double width = 0;
    for (const Segment &segment : segments(tab))
        width += segment.width;
    return width;
}

QList<QRectF> ToolbarTabStrip::tabRects() const
{
    QList<QRectF> rects;
    if (!m_navigation)
        return rects;
    double x = horizontalPadding - m_scrollOffset;
    for (NavigationTab *tab : m_navigation->tabs()) {
        const double width = m_drag.width(tab->id());
        rects.append(QRectF(x + m_drag.offsetForTab(tab->id()), 2, width, tabHeight));
        x += width + TabDragState::spacing;
    }
    return rects;
}

QSize ToolbarTabStrip::sizeHint() const
{
    const bool empty = !m_navigation || m_navigation->tabs().isEmpty();
    return QSize(empty ? 0 : int(std::ceil(contentWidth())), int(tabHeight) + 4);
}

QSize ToolbarTabStrip::minimumSizeHint() const
{
    // Nothing beside the strip may push the selected tab out of sight.
    NavigationTab *selected = m_navigation ? m_navigation->selectedTab() : nullptr;
    if (!selected)
        return QSize(0, int(tabHeight) + 4);
    const double shown = std::min(m_drag.width(selected->id()), minimumShownTabWidth);
    return QSize(int(std::ceil(shown + 2 * horizontalPadding)), int(tabHeight) + 4);
}

QRectF ToolbarTabStrip::closeRect(const QRectF &tabRect) const
{
    return QRectF(tabRect.right() - 22, tabRect.center().y() - 8, 16, 16);
}

int ToolbarTabStrip::tabAt(const QPointF &point) const
{
    const QList<QRectF> rects = tabRects();
    for (int k = 0; k < rects.size(); ++k) {
        if (rects.at(k).contains(point))
            return k;
    }
    return -1;
}

int ToolbarTabStrip::paneAt(int tab, const QPointF &point) const
{
    const QList<QRectF> rects = tabRects();
    if (!m_navigation || tab < 0 || tab >= rects.size())
        return 0;
    double x = rects.at(tab).left();
    for (const Segment &segment : segments(m_navigation->tabs().at(tab))) {
        if (point.x() < x + segment.width)
            return segment.pane;
        x += segment.width;
    }
    return 0;
}

void ToolbarTabStrip::paintEvent(QPaintEvent *)
{
    if (!m_navigation)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    const QList<QRectF> rects = tabRects();
    const QList<NavigationTab *> &tabs = m_navigation->tabs();
    painter.setFont(tabFont());
    for (int k = 0; k < tabs.size(); ++k) {
        const NavigationTab *tab = tabs.at(k);
        const QRectF rect = rects.at(k);
        const bool selected = m_navigation->selectedTab() == tab;
        const bool dragged = m_drag.draggedTab() == tab->id();
        if (selected || dragged || k == m_hovered) {
            QPainterPath background;
            background.addRoundedRect(rect, 9, 9);
            QColor fill = Theme::primary(scheme);
            fill.setAlphaF(selected || dragged ? 0.09 : 0.05);
            painter.fillPath(background, fill);
        }
        double x = rect.left();
        const QList<Segment> parts = segments(tab);
        for (const Segment &segment : parts) {
            const TabPane &pane = tab->panes().at(segment.pane);
            if (segment.pane > 0) {
                painter.setPen(QPen(Theme::named(u"Border1", scheme), 1));
                painter.drawLine(QPointF(x, rect.center().y() - 7), QPointF(x, rect.center().y() + 7));
            }
            const bool focused = parts.size() < 2 || pane.id == tab->focusedPaneId();
            const QColor text = selected && focused ? Theme::primary(scheme) : Theme::secondary(scheme);
            const QRectF icon(x + horizontalPadding, rect.center().y() - iconSide / 2, iconSide, iconSide);
            IconView::paint(painter, icon, pane.page.icon(), IconSize::fixed(iconSide), text, scheme);
            const QRectF title(icon.right() + 6, rect.top(), x + segment.width - icon.right() - 6 - horizontalPadding,
                               rect.height());
            painter.setPen(text);
            painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                             QFontMetricsF(painter.font()).elidedText(pane.page.title(), Qt::ElideRight, title.width()));
            x += segment.width;
        }
        if (k == m_hovered && tabs.size() > 1 && !m_dragging) {
            const QRectF close = closeRect(rect);
            QPainterPath mark;
            mark.addEllipse(close);
            painter.fillPath(mark, Theme::windowBackground(scheme));
            painter.setPen(QPen(Theme::secondary(scheme), 1.5, Qt::SolidLine, Qt::RoundCap));
            const QRectF cross = close.adjusted(5, 5, -5, -5);
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.topRight(), cross.bottomLeft());
        }
    }
    // Tabs running past either end fade into the toolbar's background.
    const QColor background = Theme::windowBackground(scheme);
    QColor clear = background;
    clear.setAlpha(0);
    if (m_scrollOffset > 0) {
        QLinearGradient fade(0, 0, fadeWidth, 0);
        fade.setColorAt(0, background);
        fade.setColorAt(1, clear);
        painter.fillRect(QRectF(0, 0, fadeWidth, height()), fade);
    }
    if (m_scrollOffset < maximumScrollOffset()) {
        QLinearGradient fade(width() - fadeWidth, 0, width(), 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, background);
        painter.fillRect(QRectF(width() - fadeWidth, 0, fadeWidth, height()), fade);
    }
}

void ToolbarTabStrip::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? tabAt(event->position()) : -1;
    m_pressPoint = event->position();
    m_dragging = false;
    if (event->button() == Qt::MiddleButton && m_navigation) {
        if (const int at = tabAt(event->position()); at >= 0 && m_navigation->tabs().size() > 1)
            m_navigation->closeTab(m_navigation->tabs().at(at));
    }
}

void ToolbarTabStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed >= 0 && m_navigation && (event->buttons() & Qt::LeftButton)) {
        const double translation = event->position().x() - m_pressPoint.x();
        if (!m_dragging && std::abs(translation) >= 3) {
            m_dragging = true;
            m_navigation->setIsDraggingTab(true);
        }
        if (m_dragging && m_pressed < m_navigation->tabs().size()) {
            m_drag.drag(m_navigation->tabs().at(m_pressed)->id(), translation);
            update();
            return;
        }
    }
    const int hovered = tabAt(event->position());
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void ToolbarTabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_navigation) {
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    if (m_dragging) {
        m_dragging = false;
        m_navigation->setIsDraggingTab(false);
        if (const auto order = m_drag.endDrag()) {
            QList<NavigationTab *> tabs;
            for (const QUuid &id : *order) {
                for (NavigationTab *tab : m_navigation->tabs()) {
                    if (tab->id() == id)
                        tabs.append(tab);
                }
            }
            m_navigation->reorderTabs(tabs);
        }
        update();
        return;
    }
    if (pressed < 0 || pressed >= m_navigation->tabs().size() || tabAt(event->position()) != pressed)
        return;
    NavigationTab *tab = m_navigation->tabs().at(pressed);
    if (m_navigation->tabs().size() > 1 && closeRect(tabRects().at(pressed)).contains(event->position())) {
        m_navigation->closeTab(tab);
        return;
    }
    const int pane = paneAt(pressed, event->position());
    if (pane >= tab->panes().size())
        return;
    const QUuid paneId = tab->panes().at(pane).id;
    // A click on the focused segment of the selected tab opens its page picker.
    if (m_navigation->selectedTab() == tab && tab->focusedPaneId() == paneId) {
        openPagePicker(tab, pane);
        return;
    }
    m_navigation->selectTab(tab);
    m_navigation->focusPane(paneId, tab);
}

bool ToolbarTabStrip::pickPage(NavigationManager &navigation, NavigationTab *tab, const QUuid &paneId,
                               const NavigationPage &page)
{
    if (!tab || !navigation.tabs().contains(tab) || tab->indexOfPane(paneId) < 0)
        return false;
    navigation.focusPane(paneId, tab);
    navigation.showInFocusedPane(page);
    return true;
}

void ToolbarTabStrip::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

QMenu *ToolbarTabStrip::buildTabMenu(const QPointF &point, QWidget *parent)
{
    if (!m_navigation)
        return nullptr;
    const int at = tabAt(point);
    if (at < 0)
        return nullptr;
    NavigationTab *tab = m_navigation->tabs().at(at);
    const TabPane pane = tab->panes().value(paneAt(at, point));
    return ToolbarTabMenu::build(m_navigation, tab, pane, m_pageMenus, parent);
}

void ToolbarTabStrip::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildTabMenu(event->pos(), this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace Vostrel
