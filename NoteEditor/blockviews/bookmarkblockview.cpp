#include "NoteEditor/blockviews/bookmarkblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtCore/QUrl>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace NoteEditor {

BookmarkBlockView::BookmarkBlockView(Block block, std::optional<LinkPreview> preview,
                                     std::optional<YouTubeDetails> youTube, double cardHeight)
    : CardBlockView(std::move(block), cardHeight), m_preview(std::move(preview)),
      m_youTube(std::move(youTube))
{
}

void BookmarkBlockView::draw(QPainter *painter, const QRectF &)
{
    if (!painter || !painter->isActive())
        return;
    const QRectF card = cardRect();
    const QString address = block().bookmark ? block().bookmark->url : QString();
    QString title = m_preview && m_preview->title ? *m_preview->title : QString();
    if (title.isEmpty() && block().bookmark)
        title = block().bookmark->title;
    if (title.isEmpty())
        title = address;
    const QString host = QUrl(address).host();

    painter->save();
    drawCard(painter, card);
    double right = card.right() - 14;
    if (m_preview && m_preview->image && !m_preview->image->isNull()) {
        const double side = card.height() - 12;
        const QRectF pictureRect(card.right() - 6 - side * 1.6, card.top() + 6, side * 1.6, side);
        QPainterPath clip;
        clip.addRoundedRect(pictureRect, 8, 8);
        painter->setClipPath(clip);
        painter->drawImage(pictureRect, *m_preview->image);
        painter->setClipping(false);
        right = pictureRect.left() - 10;
    }
    QFont font = EditorStyle::textStyle(BlockKind::paragraph).font;
    font.setWeight(QFont::Medium);
    const bool compact = cardHeight() < fullHeight;
    const QRectF titleRect(card.left() + 14, card.top() + (compact ? 0 : 10),
                           right - card.left() - 14, compact ? card.height() : 24);
    painter->setFont(font);
    painter->setPen(EditorStyle::textColor());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(title, Qt::ElideRight, titleRect.width()));
    if (!compact) {
        QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        small.setPointSizeF(11);
        painter->setFont(small);
        painter->setPen(EditorStyle::secondaryLabel());
        const QRectF hostRect(titleRect.left(), titleRect.bottom() + 2, titleRect.width(), 20);
        painter->drawText(hostRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(small).elidedText(host.isEmpty() ? address : host,
                                                          Qt::ElideRight, hostRect.width()));
    }
    painter->restore();
}

} // namespace NoteEditor
