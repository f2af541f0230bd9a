#include "Vostrel/ui/window/toolbarsegmentedcontrol.h"

#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QShortcut>

namespace Vostrel {

namespace {

constexpr qreal glyphPoints = 11;

} // namespace

// One cell: it takes the pointer and the click, and carries the tooltip, the accessible name
// and the key; the control draws it.
class ToolbarSegmentedControl::Segment : public QWidget
{
public:
    Segment(ToolbarSegmentedControl *control, int index) : QWidget(control), m_control(control), m_index(index)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::ArrowCursor);
    }
    bool isHovering() const { return m_hovering; }

protected:
    void enterEvent(QEnterEvent *) override { setHovering(true); }
    void leaveEvent(QEvent *) override { setHovering(false); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_control->setSelectedIdFromUser(m_index);
    }

private:
    void setHovering(bool hovering)
    {
        m_hovering = hovering;
        m_control->update();
    }
    ToolbarSegmentedControl *m_control;
    int m_index;
    bool m_hovering = false;
};

ToolbarSegmentedControl::ToolbarSegmentedControl(QList<SegmentedTab> options, QVariant selected, qreal inset,
                                                 QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_selected(std::move(selected)), m_inset(inset)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int i = 0; i < m_options.size(); ++i) {
        auto *segment = new Segment(this, i);
        segment->setAccessibleName(m_options.at(i).title);
        HelpTooltip::install(segment, HelpTooltipContent{m_options.at(i).title, std::nullopt});
        segment->setGeometry(segmentRect(i).toAlignedRect());
        if (i < 9) {
            // Control with a digit of the original is Meta here, which desktops keep for their
            // docks; Alt, as the other segmented controls.
            auto *shortcut = new QShortcut(SegmentedControl::shortcutFor(i), segment);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, i] { setSelectedIdFromUser(i); });
        }
        m_segments.append(segment);
    }
    connect(&m_x, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedSize(sizeHint());
    moveSelection(false);
}

QSize ToolbarSegmentedControl::sizeHint() const
{
    return QSize(int(std::ceil(segmentWidth * qreal(m_options.size()) + 2 * m_inset)), int(height));
}

QRectF ToolbarSegmentedControl::segmentRect(int index) const
{
    return QRectF(m_inset + segmentWidth * index, m_inset, segmentWidth, height - 2 * m_inset);
}

int ToolbarSegmentedControl::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options.at(i).id == m_selected)
            return i;
    }
    return -1;
}

QRectF ToolbarSegmentedControl::selectionRect() const
{
    if (selectedIndex() < 0)
        return {};
    const QRectF first = segmentRect(0);
    return QRectF(m_x.value(), first.top(), segmentWidth, first.height());
}

void ToolbarSegmentedControl::setSelectedId(const QVariant &id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    // From a click, a key or the owner alike, the capsule slides.
    moveSelection(m_hasAppeared);
    update();
}

void ToolbarSegmentedControl::setSelectedIdFromUser(int index)
{
    if (index < 0 || index >= m_options.size())
        return;
    const QVariant id = m_options.at(index).id;
    Q_EMIT chosen(id);
}

void ToolbarSegmentedControl::moveSelection(bool animated)
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const qreal target = segmentRect(index).left();
    if (animated)
        m_x.animateTo(target, Animation::spring(0.3, 1.0));
    else
        m_x.setValue(target);
}

QColor ToolbarSegmentedControl::glyphColor(int index) const
{
    QColor color = Theme::named(u"ControlLabel", Theme::scheme(this));
    const bool full = index == selectedIndex() || (index < m_segments.size() && static_cast<const Segment *>(m_segments.at(index))->isHovering());
    if (!full)
        color.setAlphaF(color.alphaF() * 0.5);
    return color;
}

void ToolbarSegmentedControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_hasAppeared) {
        moveSelection(false);
        m_hasAppeared = true;
    }
}

void ToolbarSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Theme::scheme(this);
    // The always-visible track of the toolbar's text items.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(trackShape, Theme::named(u"Background2Transparent", scheme));
    painter.strokePath(trackShape, QPen(Theme::named(u"Border1", scheme), 0.5));

    if (const QRectF selection = selectionRect(); !selection.isEmpty()) {
        QPainterPath capsule;
        capsule.addRoundedRect(selection, selection.height() / 2, selection.height() / 2);
        painter.fillPath(capsule, Theme::named(u"Background2Transparent", scheme));
        painter.strokePath(capsule, QPen(Theme::named(u"Border1", scheme), 0.5));
    }
    for (int i = 0; i < m_options.size(); ++i) {
        const std::optional<Icon> &icon = m_options.at(i).icon;
        // Only symbols are drawn; any other icon leaves an empty cell that still works.
        if (!icon || icon->kind() != Icon::Kind::symbol)
            continue;
        const QRectF cell = segmentRect(i);
        const QRectF glyph(cell.center().x() - glyphPoints / 2, cell.center().y() - glyphPoints / 2, glyphPoints,
                           glyphPoints);
        ButtonGlyph::paint(painter, glyph, icon->text(), glyphPoints, glyphColor(i));
    }
}

} // namespace Vostrel
