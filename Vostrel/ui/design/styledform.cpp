#include "Vostrel/ui/design/styledform.h"

#include <QtCore/QLineF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {
constexpr int inset = 10;
}

StyledForm::StyledForm(QWidget *parent) : StyledWidget(parent), m_layout(new QVBoxLayout(this))
{
    setTracksHover(false);
    m_layout->setContentsMargins(inset, 6, inset, 6);
    m_layout->setSpacing(1);
}

void StyledForm::addRow(QWidget *row)
{
    m_rows.append(row);
    m_layout->addWidget(row);
}

QList<QLineF> StyledForm::separators() const
{
    QList<QLineF> lines;
    for (int i = 1; i < m_rows.size(); ++i) {
        const qreal y = m_rows[i]->geometry().top() - 0.5;
        lines.append(QLineF(inset, y, width() - inset, y));
    }
    return lines;
}

void StyledForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, named(u"Background1Transparent"));
    painter.setPen(QPen(named(u"RowSeparator"), 1));
    for (const QLineF &line : separators())
        painter.drawLine(line);
}

} // namespace Vostrel
