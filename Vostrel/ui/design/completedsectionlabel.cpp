#include "Vostrel/ui/design/completedsectionlabel.h"

#include "Vostrel/values/theme.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

CompletedSectionLabel::CompletedSectionLabel(const QFont &font, std::optional<QColor> foreground,
                                             qreal horizontalPadding, std::optional<QString> hoverBackgroundName,
                                             QWidget *parent)
    : StyledWidget(parent), m_font(font), m_foreground(std::move(foreground)), m_padding(horizontalPadding),
      m_hoverBackground(std::move(hoverBackgroundName))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString CompletedSectionLabel::text(bool isExpanded, int completedCount)
{
    return (isExpanded ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + QString::number(completedCount)
           + QStringLiteral(" Completed");
}

void CompletedSectionLabel::setState(bool isExpanded, int completedCount)
{
    if (isExpanded == m_expanded && completedCount == m_count)
        return;
    m_expanded = isExpanded;
    m_count = completedCount;
    updateGeometry();
    update();
}

QColor CompletedSectionLabel::hoverFill() const
{
    if (!m_hoverBackground || !isHovered())
        return Qt::transparent;
    return named(*m_hoverBackground);
}

QColor CompletedSectionLabel::textColor() const
{
    return m_foreground.value_or(Theme::secondary(scheme()));
}

QSize CompletedSectionLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * m_padding)), int(std::ceil(metrics.height() + 15))};
}

void CompletedSectionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = hoverFill();
    if (fill.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, fill);
    }
    painter.setFont(m_font);
    painter.setPen(textColor());
    painter.drawText(QRectF(rect()).adjusted(m_padding, 0, -m_padding, 0), Qt::AlignCenter, text());
}

} // namespace Vostrel
