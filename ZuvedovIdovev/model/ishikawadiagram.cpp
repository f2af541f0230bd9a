#include "ZuvedovIdovev/model/ishikawadiagram.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const IshikawaDiagram::Cause &a, const IshikawaDiagram::Cause &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.label, v.subCauses);
    });
}

size_t qHash(const IshikawaDiagram::Cause &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.subCauses);
}

bool operator==(const IshikawaDiagram &a, const IshikawaDiagram &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.problem, v.causes); });
}

size_t qHash(const IshikawaDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.problem, value.causes);
}

} // namespace ZuvedovIdovev
