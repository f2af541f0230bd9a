#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed kanban board: columns of cards.
struct KanbanBoard
{
    struct Card
    {
        QString text;
        std::optional<QString> ticket;
        std::optional<QString> priority;

        friend bool operator==(const Card &, const Card &);
    };

    struct Column
    {
        QString title;
        QList<Card> cards;

        friend bool operator==(const Column &, const Column &);
    };

    QList<Column> columns;

    friend bool operator==(const KanbanBoard &, const KanbanBoard &);
};

size_t qHash(const KanbanBoard::Card &value, size_t seed = 0);
size_t qHash(const KanbanBoard::Column &value, size_t seed = 0);
size_t qHash(const KanbanBoard &value, size_t seed = 0);

} // namespace ZuvedovIdovev
