#include "ZuvedovIdovev/model/treemap.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const TreemapNode &a, const TreemapNode &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.label, v.value, v.children);
    });
}

size_t qHash(const TreemapNode &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.value, value.children);
}

bool operator==(const Treemap &a, const Treemap &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.root); });
}

size_t qHash(const Treemap &value, size_t seed)
{
    return qHash(value.root, seed);
}

} // namespace ZuvedovIdovev
