#include "ZuvedovIdovev/model/treeviewdiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const TreeViewNode &a, const TreeViewNode &b)
{
    return a.label == b.label && a.description == b.description
        && a.isDirectory == b.isDirectory && a.children == b.children;
}

size_t qHash(const TreeViewNode &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.description, value.isDirectory,
                                value.children);
}

size_t qHash(const TreeViewDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.roots);
}

} // namespace ZuvedovIdovev
