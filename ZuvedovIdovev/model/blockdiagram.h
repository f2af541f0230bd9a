#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed block diagram: blocks filling a grid of `columns` row after row, spacers included,
// and the arrows between declared blocks. Ids are not de-duplicated.
struct BlockDiagram
{
    enum class Shape { rectangle, rounded, circle, space };

    struct Block
    {
        QString id;    // empty for a spacer
        QString label; // empty for a spacer
        Shape shape = Shape::rectangle;

        friend bool operator==(const Block &, const Block &);
    };

    struct Edge
    {
        QString from;
        QString to;
        std::optional<QString> label;

        friend bool operator==(const Edge &, const Edge &);
    };

    qint64 columns = 1;
    QList<Block> blocks;
    QList<Edge> edges;

    friend bool operator==(const BlockDiagram &, const BlockDiagram &);
};

size_t qHash(const BlockDiagram::Block &value, size_t seed = 0);
size_t qHash(const BlockDiagram::Edge &value, size_t seed = 0);
size_t qHash(const BlockDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
