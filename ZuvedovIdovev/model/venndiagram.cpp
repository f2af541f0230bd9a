#include "ZuvedovIdovev/model/venndiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const VennDiagram::SetItem &a, const VennDiagram::SetItem &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.size);
    });
}

size_t qHash(const VennDiagram::SetItem &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.size);
}

bool operator==(const VennDiagram::Overlap &a, const VennDiagram::Overlap &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.ids, v.label); });
}

size_t qHash(const VennDiagram::Overlap &value, size_t seed)
{
    return ModelHashing::fields(seed, value.ids, value.label);
}

bool operator==(const VennDiagram &a, const VennDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.sets, v.overlaps); });
}

size_t qHash(const VennDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.sets, value.overlaps);
}

} // namespace ZuvedovIdovev
