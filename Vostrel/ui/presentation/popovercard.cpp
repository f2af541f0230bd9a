#include "Vostrel/ui/presentation/popovercard.h"

#include "Vostrel/values/theme.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLayout>

namespace Vostrel {

PopoverCard::PopoverCard(QWidget *content, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_alignment(alignment), m_height(0)
{
    connect(&m_height, &AnimatedValue::valueChanged, this, [this] {
        placeContent();
        Q_EMIT cardSizeChanged(cardSize());
    });
    setContent(content);
}

void PopoverCard::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->show();
    }
    measure();
}

QSizeF PopoverCard::cardSize() const
{
    return {m_width, m_height.value()};
}

QColor PopoverCard::fillColor(ColorScheme scheme)
{
    // The content draws in the ordinary label colours, so the card takes the ordinary source
    // background; its inverted twin would put dark text on dark.
    return Theme::named(u"SourceBackground", scheme);
}

QColor PopoverCard::borderColor(ColorScheme scheme)
{
    return Theme::named(u"Border1", scheme);
}

qreal PopoverCard::borderWidth(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? 1.25 : 0.5;
}

void PopoverCard::paintBackground(QPainter &painter, const QRectF &card, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(path, fillColor(scheme));
    QPen pen(borderColor(scheme), borderWidth(scheme));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(path, pen);
    painter.restore();
}

bool PopoverCard::event(QEvent *event)
{
    // The content's size hint changed.
    if (event->type() == QEvent::LayoutRequest)
        measure();
    return QWidget::event(event);
}

bool PopoverCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        measure();
    return QWidget::eventFilter(watched, event);
}

void PopoverCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void PopoverCard::measure()
{
    if (!m_content)
        return;
    if (QLayout *layout = m_content->layout())
        layout->activate();
    const QSize hint = m_content->sizeHint()
                           .expandedTo(m_content->minimumSizeHint())
                           .expandedTo(m_content->minimumSize())
                           .boundedTo(m_content->maximumSize());
    const qreal width = qMax(1, hint.width());
    qreal height = hint.height();
    if (m_content->hasHeightForWidth())
        height = qMax<qreal>(height, m_content->heightForWidth(int(width)));
    height = qMax<qreal>(1, height);
    const bool widthChanged = width != m_width;
    m_width = width;
    if (height == m_measured) {
        placeContent();
        if (widthChanged)
            Q_EMIT cardSizeChanged(cardSize());
        return;
    }
    const bool first = m_measured == 0;
    m_measured = height;
    if (first)
        m_height.setValue(height);
    else
        m_height.animateTo(height, Animation::spring(0.2, 1));
    placeContent();
    Q_EMIT cardSizeChanged(cardSize());
}

void PopoverCard::placeContent()
{
    if (!m_content)
        return;
    const qreal cardHeight = m_height.value();
    qreal y = 0;
    if (m_alignment & Qt::AlignBottom)
        y = cardHeight - m_measured;
    else if (m_alignment & Qt::AlignVCenter)
        y = (cardHeight - m_measured) / 2;
    m_content->setGeometry(QRectF(0, y, width() > 0 ? width() : m_width, m_measured).toAlignedRect());
}

} // namespace Vostrel
