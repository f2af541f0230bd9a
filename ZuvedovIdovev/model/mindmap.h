#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// One node of a mind map; it owns its whole subtree by value.
struct MindmapNode
{
    QString label;
    QList<MindmapNode> children;

    friend bool operator==(const MindmapNode &, const MindmapNode &);
};

// A parsed mind map: the central node and its subtrees.
struct Mindmap
{
    MindmapNode root;

    friend bool operator==(const Mindmap &, const Mindmap &);
};

size_t qHash(const MindmapNode &value, size_t seed = 0);
size_t qHash(const Mindmap &value, size_t seed = 0);

} // namespace ZuvedovIdovev
