#include "Vostrel/ui/design/calendarlabel.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace Vostrel {

QColor CalendarLabel::color() const
{
    const QColor stored(m_calendar.storeCalendar().colorName);
    return stored.isValid() ? stored : QColor(Qt::gray);
}

QIcon CalendarLabel::dot() const
{
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(QRectF(3, 3, 10, 10));
    painter.end();
    return QIcon(pixmap);
}

void CalendarLabel::apply(QAction *action) const
{
    if (!action)
        return;
    QString text = title();
    action->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setIcon(dot());
    action->setIconVisibleInMenu(true);
}

} // namespace Vostrel
