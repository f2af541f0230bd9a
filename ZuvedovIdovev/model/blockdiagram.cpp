#include "ZuvedovIdovev/model/blockdiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const BlockDiagram::Block &a, const BlockDiagram::Block &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.shape);
    });
}

size_t qHash(const BlockDiagram::Block &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.shape);
}

bool operator==(const BlockDiagram::Edge &a, const BlockDiagram::Edge &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.label);
    });
}

size_t qHash(const BlockDiagram::Edge &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.label);
}

bool operator==(const BlockDiagram &a, const BlockDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.columns, v.blocks, v.edges);
    });
}

size_t qHash(const BlockDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.columns, value.blocks, value.edges);
}

} // namespace ZuvedovIdovev
