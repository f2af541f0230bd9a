#include "ZuvedovIdovev/model/mindmap.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const MindmapNode &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.children);
}

size_t qHash(const Mindmap &value, size_t seed)
{
    return qHash(value.root, seed);
}

} // namespace ZuvedovIdovev
