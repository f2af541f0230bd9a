#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/kanbanboard.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed kanban board: equal columns side by side, each with a header and its cards below.
struct KanbanLayout
{
    struct Column
    {
        QString title;
        QRectF headerFrame;
        int colorIndex = 0;
    };
    struct Card
    {
        // The card text broken into drawn lines.
        QList<QString> lines;
        std::optional<QString> ticket;
        QRectF frame;
        int colorIndex = 0;
    };

    QSizeF size;
    QList<Column> columns;
    QList<Card> cards;
};

namespace DiagramLayoutEngine {

struct KanbanCardMetrics
{
    double lineHeight = 0;
    double ticketLineHeight = 0;
};
KanbanCardMetrics kanbanCardMetrics();

// Greedy word wrap at 12 points into at most `maxLines` lines (the last may hold a single word
// and the rest is dropped); never empty.
QList<QString> wrapKanbanText(const QString &text, const TextMeasure &measure, qsizetype maxLines,
                              double maxWidth);

KanbanLayout layoutKanban(const KanbanBoard &board, const TextMeasure &measure);

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
