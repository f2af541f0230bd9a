#include "ZuvedovIdovev/model/c4diagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const C4Diagram::Element &value, size_t seed)
{
    return ModelHashing::fields(seed, value.alias, value.label, value.technology, value.descr,
                                value.kind, value.external);
}

size_t qHash(const C4Diagram::Relation &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.label, value.technology);
}

size_t qHash(const C4Diagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.elements, value.relations);
}

} // namespace ZuvedovIdovev
