#include "ZuvedovIdovev/model/swimlanediagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const SwimlaneDiagram::Lane &a, const SwimlaneDiagram::Lane &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.id, v.label); });
}

size_t qHash(const SwimlaneDiagram::Lane &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label);
}

bool operator==(const SwimlaneDiagram::Node &a, const SwimlaneDiagram::Node &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.shape, v.laneID);
    });
}

size_t qHash(const SwimlaneDiagram::Node &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.shape, value.laneID);
}

bool operator==(const SwimlaneDiagram::Edge &a, const SwimlaneDiagram::Edge &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.label, v.dashed);
    });
}

size_t qHash(const SwimlaneDiagram::Edge &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.label, value.dashed);
}

bool operator==(const SwimlaneDiagram &a, const SwimlaneDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.direction, v.lanes, v.nodes, v.edges);
    });
}

size_t qHash(const SwimlaneDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.direction, value.lanes, value.nodes, value.edges);
}

} // namespace ZuvedovIdovev
