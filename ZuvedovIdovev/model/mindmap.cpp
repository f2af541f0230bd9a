#include "ZuvedovIdovev/model/mindmap.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const MindmapNode &a, const MindmapNode &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.label, v.children); });
}

size_t qHash(const MindmapNode &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.children);
}

bool operator==(const Mindmap &a, const Mindmap &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.root); });
}

size_t qHash(const Mindmap &value, size_t seed)
{
    return qHash(value.root, seed);
}

} // namespace ZuvedovIdovev
