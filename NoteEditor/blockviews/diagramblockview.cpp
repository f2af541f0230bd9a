#include "NoteEditor/blockviews/diagramblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

std::optional<QSizeF> DiagramBlockView::fittedSize(const std::optional<QSizeF> &natural,
                                                   double availableWidth)
{
    if (!natural || natural->width() <= 0 || natural->height() <= 0)
        return std::nullopt;
    const double scale = std::min({1.0, (availableWidth - 32) / natural->width(),
                                   520 / natural->height()});
    if (!(scale > 0))
        return std::nullopt;
    return QSizeF(std::round(natural->width() * scale), std::round(natural->height() * scale));
}

void DiagramBlockView::drawFailure(QPainter *painter, const QRectF &rect)
{
    if (!painter || !painter->isActive())
        return;
    painter->save();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    painter->setFont(font);
    painter->setPen(EditorStyle::tertiaryLabel());
    painter->drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                      QStringLiteral("This diagram can't be drawn"));
    painter->restore();
}

} // namespace NoteEditor
