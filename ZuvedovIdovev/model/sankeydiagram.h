#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A parsed Sankey diagram: weighted flows between named nodes.
struct SankeyDiagram
{
    struct Link
    {
        QString source;
        QString target;
        double value = 0;

        friend bool operator==(const Link &, const Link &);
    };

    QList<QString> nodes;
    QList<Link> links;

    friend bool operator==(const SankeyDiagram &, const SankeyDiagram &);
};

size_t qHash(const SankeyDiagram::Link &value, size_t seed = 0);
size_t qHash(const SankeyDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
