#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// One node of a treemap; an inner node's value is the sum of its children's.
struct TreemapNode
{
    QString label;
    double value = 0;
    QList<TreemapNode> children;

    friend bool operator==(const TreemapNode &, const TreemapNode &);
};

// A parsed treemap: nested, valued rectangles under one root.
struct Treemap
{
    TreemapNode root;

    friend bool operator==(const Treemap &, const Treemap &);
};

size_t qHash(const TreemapNode &value, size_t seed = 0);
size_t qHash(const Treemap &value, size_t seed = 0);

} // namespace ZuvedovIdovev
