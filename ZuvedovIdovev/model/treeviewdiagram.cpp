#include "ZuvedovIdovev/model/treeviewdiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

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
