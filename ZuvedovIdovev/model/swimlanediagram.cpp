#include "ZuvedovIdovev/model/swimlanediagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const SwimlaneDiagram::Lane &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label);
}

size_t qHash(const SwimlaneDiagram::Node &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.shape, value.laneID);
}

size_t qHash(const SwimlaneDiagram::Edge &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.label, value.dashed);
}

size_t qHash(const SwimlaneDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.direction, value.lanes, value.nodes, value.edges);
}

} // namespace ZuvedovIdovev
