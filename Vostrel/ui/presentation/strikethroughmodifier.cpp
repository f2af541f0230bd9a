#include "Vostrel/ui/presentation/strikethroughmodifier.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>

namespace Vostrel {

StrikeThroughModifier::StrikeThroughModifier(QWidget *target, bool isActive, const QColor &color, qreal overhang,
                                             qreal thickness, qreal overshoot, double delay,
                                             const Animation &animation)
    : QWidget(target), m_target(target), m_active(isActive), m_color(color), m_overhang(overhang),
      m_thickness(thickness), m_overshoot(overshoot), m_delay(delay), m_animation(animation),
      m_progress(isActive ? 1 : 0)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_progress, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    if (target)
        target->installEventFilter(this);
    follow();
}

void StrikeThroughModifier::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The sweep waits; the retraction does not.
    m_progress.animateTo(active ? 1 : 0, active ? m_animation.delayed(m_delay) : m_animation);
    update();
}

void StrikeThroughModifier::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void StrikeThroughModifier::setThickness(qreal thickness)
{
    m_thickness = thickness;
    update();
}

void StrikeThroughModifier::setOvershoot(qreal overshoot)
{
    m_overshoot = overshoot;
    update();
}

StrikeThroughShape StrikeThroughModifier::shape() const
{
    StrikeThroughShape shape;
    shape.progress = m_progress.value();
    shape.overhang = m_active ? m_overhang : 0;
    shape.thickness = m_thickness;
    shape.overshoot = m_overshoot;
    if (const auto *label = qobject_cast<const QLabel *>(m_target.data()))
        shape.lines = lineBoxes(label);
    return shape;
}

QList<QRectF> StrikeThroughModifier::lineBoxes(const QLabel *label)
{
    QList<QRectF> boxes;
    if (!label || label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return boxes;
    const QRect contents = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                           label->margin(), label->margin()));
    const qreal indent = label->indent() > 0 ? label->indent() : 0;
    const qreal width = std::max(1.0, contents.width() - indent);
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // The block sits in the label as its alignment places it.
    qreal top = contents.top();
    if (label->alignment() & Qt::AlignVCenter)
        top += (contents.height() - y) / 2;
    else if (label->alignment() & Qt::AlignBottom)
        top += contents.height() - y;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal natural = line.naturalTextWidth();
        qreal x = contents.left() + indent;
        const Qt::Alignment horizontal = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (horizontal & Qt::AlignRight)
            x += width - natural;
        else if (horizontal & Qt::AlignHCenter)
            x += (width - natural) / 2;
        boxes.append(QRectF(x, top + line.y(), natural, line.ascent() + line.descent()));
    }
    return boxes;
}

bool StrikeThroughModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        follow();
    return QWidget::eventFilter(watched, event);
}

void StrikeThroughModifier::follow()
{
    if (!m_target)
        return;
    setGeometry(m_target->rect());
    raise();
    update();
}

void StrikeThroughModifier::paintEvent(QPaintEvent *)
{
    const QPainterPath path = shape().path();
    if (path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_color);
}

} // namespace Vostrel
