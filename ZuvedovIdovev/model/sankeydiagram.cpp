#include "ZuvedovIdovev/model/sankeydiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const SankeyDiagram::Link &a, const SankeyDiagram::Link &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.source, v.target, v.value);
    });
}

size_t qHash(const SankeyDiagram::Link &value, size_t seed)
{
    return ModelHashing::fields(seed, value.source, value.target, value.value);
}

bool operator==(const SankeyDiagram &a, const SankeyDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.nodes, v.links); });
}

size_t qHash(const SankeyDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.nodes, value.links);
}

} // namespace ZuvedovIdovev
