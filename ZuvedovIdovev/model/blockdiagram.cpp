#include "ZuvedovIdovev/model/blockdiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const BlockDiagram::Block &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.shape);
}

size_t qHash(const BlockDiagram::Edge &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.label);
}

size_t qHash(const BlockDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.columns, value.blocks, value.edges);
}

} // namespace ZuvedovIdovev
