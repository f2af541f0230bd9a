#include "ZuvedovIdovev/model/ishikawadiagram.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const IshikawaDiagram::Cause &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.subCauses);
}

size_t qHash(const IshikawaDiagram &value, size_t seed)
{
    return ModelHashing::fields(seed, value.problem, value.causes);
}

} // namespace ZuvedovIdovev
