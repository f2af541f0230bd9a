#include "Vostrel/ui/design/segmentedcontrol.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/helptooltip.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QShortcut>

#include <cmath>

namespace Vostrel {

namespace {

constexpr qreal iconSpacing = 5;
constexpr qreal capsulePadding = 13;

QFont tabFont()
{
    return AppFont::style(AppFont::TextStyle::body);
}

// One tab: its icon and title, clickable over its whole frame.
class SegmentedControlTab : public StyledWidget
{
public:
    SegmentedControlTab(SegmentedControl *control, int index) : StyledWidget(control), m_control(control), m_index(index)
    {
        setTracksHover(false);
        const SegmentedTab &tab = control->tabs()[index];
        setAccessibleName(tab.title);
    }

    void paintEvent(QPaintEvent *) override
    {
        const SegmentedTab &tab = m_control->tabs()[m_index];
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = m_control->tabTextColor(m_index);
        const bool icon = m_showsIcon && tab.icon;
        const qreal iconSide = IconSize::small().metrics().side;
        const QFontMetricsF metrics(tabFont());
        const qreal title = m_showsTitle ? metrics.horizontalAdvance(tab.title) : 0;
        const qreal content = (icon ? iconSide : 0) + (icon && m_showsTitle ? iconSpacing : 0) + title;
        qreal x = (width() - content) / 2;
        if (icon) {
            IconView::paint(painter, QRectF(x, (height() - iconSide) / 2, iconSide, iconSide), *tab.icon,
                            IconSize::small(), color, scheme());
            x += iconSide + iconSpacing;
        }
        if (m_showsTitle) {
            painter.setFont(tabFont());
            painter.setPen(color);
            painter.drawText(QRectF(x, 0, title + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, tab.title);
        }
    }

    bool m_showsTitle = true;
    bool m_showsIcon = true;

private:
    SegmentedControl *m_control;
    int m_index;
};

} // namespace

SegmentedControl::SegmentedControl(QList<SegmentedTab> tabs, QVariant selected, Options options, QWidget *parent)
    : StyledWidget(parent), m_tabs(std::move(tabs)), m_selected(std::move(selected)), m_options(std::move(options))
{
    setTracksHover(false);
    setSizePolicy(m_options.style == SegmentedControlStyle::rectangle ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto *tab = new SegmentedControlTab(this, i);
        tab->m_showsTitle = m_options.showsTitles;
        tab->m_showsIcon = m_options.showsIcons;
        HelpTooltip::install(tab, {m_options.showsTitles ? QString() : m_tabs[i].title, std::nullopt,
                                   HelpTooltipAnchor::bottom, 4});
        const QVariant id = m_tabs[i].id;
        connect(tab, &StyledWidget::clicked, this, [this, id] { setSelectedId(id); });
        if (i < 9) {
            auto *shortcut = new QShortcut(shortcutFor(i), this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, id] { setSelectedId(id); });
        }
        m_tabWidgets.append(tab);
    }
    for (AnimatedValue *value : {&m_x, &m_width})
        connect(value, &AnimatedValue::valueChanged, this, [this] { update(); });
}

QKeySequence SegmentedControl::shortcutFor(int index)
{
    // Control+digit of the original maps to Meta+digit, which desktops keep for their docks.
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + index));
}

QWidget *SegmentedControl::tabWidget(int index) const
{
    return m_tabWidgets.value(index);
}

int SegmentedControl::selectedIndex() const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].id == m_selected)
            return i;
    return -1;
}

void SegmentedControl::setSelectedId(const QVariant &id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    moveIndicator(m_hasAppeared);
    for (QWidget *tab : m_tabWidgets)
        tab->update();
    update();
    Q_EMIT selectedIdChanged(id);
}

QRectF SegmentedControl::innerRect() const
{
    const qreal pad = m_options.showsTrack ? 2 : 0;
    const qreal h = m_options.height;
    return QRectF(0, (height() - h) / 2, width(), h).adjusted(pad, pad, -pad, -pad);
}

qreal SegmentedControl::tabContentWidth(int index) const
{
    const SegmentedTab &tab = m_tabs[index];
    const bool icon = m_options.showsIcons && tab.icon;
    const qreal title = m_options.showsTitles ? QFontMetricsF(tabFont()).horizontalAdvance(tab.title) : 0;
    return (icon ? IconSize::small().metrics().side : 0) + (icon && m_options.showsTitles ? iconSpacing : 0) + title;
}

QRectF SegmentedControl::tabRect(int index) const
{
    const QRectF inner = innerRect();
    if (m_tabs.isEmpty() || index < 0 || index >= m_tabs.size())
        return {};
    if (m_options.style == SegmentedControlStyle::rectangle) {
        const qreal w = inner.width() / m_tabs.size();
        return {inner.left() + index * w, inner.top(), w, inner.height()};
    }
    qreal x = inner.left();
    for (int i = 0; i < index; ++i)
        x += tabContentWidth(i) + 2 * capsulePadding;
    return {x, inner.top(), tabContentWidth(index) + 2 * capsulePadding, inner.height()};
}

QRectF SegmentedControl::targetIndicator() const
{
    const int index = selectedIndex();
    // A selection that is not among the tabs shows no indicator.
    if (index < 0)
        return {};
    QRectF r = tabRect(index);
    if (m_options.style == SegmentedControlStyle::capsule)
        r.adjust(0, 5, 0, -5);
    return r;
}

QRectF SegmentedControl::indicatorRect() const
{
    const QRectF target = targetIndicator();
    if (target.isNull())
        return {};
    return {m_x.value(), target.top(), m_width.value(), target.height()};
}

void SegmentedControl::moveIndicator(bool animated)
{
    const QRectF target = targetIndicator();
    if (target.isNull())
        return;
    if (animated) {
        m_x.animateTo(target.left(), Animation::spring(0.3, 1.0));
        m_width.animateTo(target.width(), Animation::spring(0.3, 1.0));
    } else {
        m_x.setValue(target.left());
        m_width.setValue(target.width());
    }
}

bool SegmentedControl::separatorVisible(int index) const
{
    if (m_options.style != SegmentedControlStyle::rectangle || index >= m_tabs.size() - 1)
        return false;
    const int selected = selectedIndex();
    return index != selected && index + 1 != selected;
}

QColor SegmentedControl::tabTextColor(int index) const
{
    if (index == selectedIndex())
        return Theme::primary(scheme());
    return Theme::label(m_options.style == SegmentedControlStyle::rectangle ? Theme::Label::secondary
                                                                            : Theme::Label::tertiary,
                        scheme());
}

QSize SegmentedControl::sizeHint() const
{
    qreal width = 0;
    for (int i = 0; i < m_tabs.size(); ++i)
        width += tabContentWidth(i) + 2 * capsulePadding;
    if (m_options.showsTrack)
        width += 4;
    return {int(std::ceil(width)), int(std::ceil(m_options.height))};
}

void SegmentedControl::layoutTabs()
{
    for (int i = 0; i < m_tabWidgets.size(); ++i)
        m_tabWidgets[i]->setGeometry(tabRect(i).toAlignedRect());
}

void SegmentedControl::resizeEvent(QResizeEvent *event)
{
    StyledWidget::resizeEvent(event);
    layoutTabs();
    moveIndicator(false);
}

void SegmentedControl::showEvent(QShowEvent *event)
{
    StyledWidget::showEvent(event);
    if (!m_hasAppeared) {
        layoutTabs();
        moveIndicator(false);
        m_hasAppeared = true;
    }
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_options.showsTrack) {
        const QRectF track(0, (height() - m_options.height) / 2, width(), m_options.height);
        QPainterPath path;
        const qreal r = qMin<qreal>(102, track.height() / 2);
        path.addRoundedRect(track, r, r);
        painter.fillPath(path, named(u"Background1Transparent"));
    }
    const QRectF indicator = indicatorRect();
    if (!indicator.isNull()) {
        QPainterPath path;
        const qreal r = qMin<qreal>(100, indicator.height() / 2);
        path.addRoundedRect(indicator, r, r);
        painter.fillPath(path, named(m_options.selectionFillName));
    }
    if (m_options.style == SegmentedControlStyle::rectangle) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i + 1 < m_tabs.size(); ++i) {
            if (!separatorVisible(i))
                continue;
            const QRectF tab = tabRect(i);
            painter.fillRect(QRectF(tab.right() - 0.25, tab.center().y() - 7.5, 0.5, 15), named(u"Border1"));
        }
    }
}

} // namespace Vostrel
