#include "ZuvedovIdovev/model/sankeydiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const SankeyDiagram::Link &value, size_t seed)
{
    return ModelHashing::fields(seed, value.source, value.target, value.value);
}

size_t qHash(const SankeyDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.nodes, value.links);
}

} // namespace ZuvedovIdovev
