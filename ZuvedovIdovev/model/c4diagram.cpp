#include "ZuvedovIdovev/model/c4diagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const C4Diagram::Element &a, const C4Diagram::Element &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.alias, v.label, v.technology, v.descr, v.kind, v.external);
    });
}

size_t qHash(const C4Diagram::Element &value, size_t seed)
{
    return ModelHashing::fields(seed, value.alias, value.label, value.technology, value.descr,
                                value.kind, value.external);
}

bool operator==(const C4Diagram::Relation &a, const C4Diagram::Relation &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.label, v.technology);
    });
}

size_t qHash(const C4Diagram::Relation &value, size_t seed)
{
    return ModelHashing::fields(seed, value.from, value.to, value.label, value.technology);
}

bool operator==(const C4Diagram &a, const C4Diagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.elements, v.relations);
    });
}

size_t qHash(const C4Diagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.elements, value.relations);
}

} // namespace ZuvedovIdovev
