#include "ZuvedovIdovev/model/treeviewdiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const TreeViewNode &a, const TreeViewNode &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.label, v.description, v.isDirectory, v.children);
    });
}

size_t qHash(const TreeViewNode &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.description, value.isDirectory,
                                value.children);
}

bool operator==(const TreeViewDiagram &a, const TreeViewDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.roots); });
}

size_t qHash(const TreeViewDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.roots);
}

} // namespace ZuvedovIdovev
