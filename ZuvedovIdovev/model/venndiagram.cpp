#include "ZuvedovIdovev/model/venndiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const VennDiagram::SetItem &value, size_t seed)
{
    return ModelHashing::fields(seed, value.id, value.label, value.size);
}

size_t qHash(const VennDiagram::Overlap &value, size_t seed)
{
    return ModelHashing::fields(seed, value.ids, value.label);
}

size_t qHash(const VennDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.sets, value.overlaps);
}

} // namespace ZuvedovIdovev
