#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

KanbanCardMetrics kanbanCardMetrics()
{
    const double s = effectiveTextScale();
    return {15 * s, 14 * s};
}

QList<QString> wrapKanbanText(const QString &text, const TextMeasure &measure, qsizetype maxLines,
                              double maxWidth)
{
    const QList<QString> words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {text};
    QList<QString> lines;
    QString current;
    for (const QString &word : words) {
        if (current.isEmpty()) {
            current = word;
            continue;
        }
        const QString candidate = current + u' ' + word;
        if (measure(candidate, 12).width() <= maxWidth) {
            current = candidate;
            continue;
        }
        lines.append(current);
        current = word;
        if (lines.size() >= maxLines - 1)
            break;
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

KanbanLayout layoutKanban(const KanbanBoard &board, const TextMeasure &measure)
{
    KanbanLayout layout;
    if (board.columns.isEmpty()) {
        layout.size = {16, 6};
        return layout;
    }
    const double s = effectiveTextScale();
    const double columnWidth = 172 * s;
    const double headerHeight = 30 * s;
    const KanbanCardMetrics metrics = kanbanCardMetrics();
    double lowest = 0;
    for (qsizetype i = 0; i < board.columns.size(); ++i) {
        const KanbanBoard::Column &column = board.columns[i];
        const double x = 14 + double(i) * (columnWidth + 12);
        layout.columns.append({column.title, QRectF(x, 14, columnWidth, headerHeight), int(i)});
        double y = 14 + headerHeight + 8;
        for (const KanbanBoard::Card &card : column.cards) {
            KanbanLayout::Card placed;
            placed.lines = wrapKanbanText(card.text, measure, 4, columnWidth - 18);
            placed.ticket = card.ticket;
            double height = double(placed.lines.size()) * metrics.lineHeight + 18;
            if (card.ticket)
                height += metrics.ticketLineHeight;
            placed.frame = QRectF(x, y, columnWidth, height);
            placed.colorIndex = int(i);
            layout.cards.append(placed);
            y += height + 8;
        }
        lowest = std::max(lowest, y);
    }
    const double n = double(board.columns.size());
    layout.size = {n * (columnWidth + 12) + 14 - 12 + 14, 14 + lowest - 8};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
