#include "ZuvedovIdovev/model/treemap.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const TreemapNode &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.value, value.children);
}

size_t qHash(const Treemap &value, size_t seed)
{
    return qHash(value.root, seed);
}

} // namespace ZuvedovIdovev
