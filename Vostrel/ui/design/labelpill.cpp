#include "Vostrel/ui/design/labelpill.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

namespace {
QFont pillFont()
{
    return AppFont::style(AppFont::TextStyle::caption, QFont::Medium);
}
} // namespace

LabelPill::LabelPill(const QString &title, bool isHighlighted, QWidget *parent)
    : StyledWidget(parent), m_title(title), m_highlighted(isHighlighted)
{
    setTracksHover(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LabelPill::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

QColor LabelPill::textColor() const
{
    // The platform's primary at 0.55 reads below 4.5:1 on the pill; the secondary label does not.
    return m_highlighted ? QColor(Qt::white) : Theme::secondary(scheme());
}

QColor LabelPill::fillColor() const
{
    return m_highlighted ? QColor(255, 255, 255, 38) : named(u"Background1Transparent");
}

QSize LabelPill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    return {int(std::ceil(metrics.horizontalAdvance(m_title) + 10)), int(std::ceil(metrics.height() + 2))};
}

void LabelPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF r = rect();
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, fillColor());
    painter.setFont(pillFont());
    painter.setPen(textColor());
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

} // namespace Vostrel
