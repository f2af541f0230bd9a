#include "NoteEditor/blockviews/videoblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

VideoBlockView::VideoBlockView(Block block) : CardBlockView(std::move(block), 0) {}

double VideoBlockView::posterHeight(double posterWidth)
{
    return std::round(std::max(posterWidth, 0.0) * 9 / 16);
}

QRectF VideoBlockView::posterRect() const
{
    const double x = block().indent * EditorStyle::indentWidth;
    const double width = frame().width() - x;
    return QRectF(x, 6, width, posterHeight(width));
}

double VideoBlockView::blockHeight(int indent, double width)
{
    return 6 + posterHeight(width - indent * EditorStyle::indentWidth) + captionHeight + 6;
}

void VideoBlockView::draw(QPainter *painter, const QRectF &)
{
    if (!painter || !painter->isActive())
        return;
    const QRectF poster = posterRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(poster, 14, 14);
    painter->fillPath(path, EditorStyle::quaternaryLabel());
    // The play mark.
    const QPointF c = poster.center();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 110));
    painter->drawEllipse(c, 26, 26);
    QPainterPath play;
    play.moveTo(c + QPointF(-8, -12));
    play.lineTo(c + QPointF(13, 0));
    play.lineTo(c + QPointF(-8, 12));
    play.closeSubpath();
    painter->fillPath(play, Qt::white);

    QString caption = block().video ? block().video->name : QString();
    if (caption.isEmpty() && block().video)
        caption = block().video->url.toString();
    if (m_details) {
        QStringList parts;
        if (m_details->channel)
            parts << *m_details->channel;
        if (m_details->duration) {
            const qint64 s = *m_details->duration;
            parts << QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
        }
        if (!parts.isEmpty())
            caption = parts.join(QStringLiteral(" · "));
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    painter->setFont(font);
    painter->setPen(EditorStyle::secondaryLabel());
    const QRectF captionRect(poster.left() + 4, poster.bottom() + 4, poster.width() - 8,
                             captionHeight - 8);
    painter->drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(caption, Qt::ElideRight, captionRect.width()));
    painter->restore();
}

} // namespace NoteEditor
