#include "ZuvedovIdovev/model/timeline.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const Timeline::Period &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.section, value.events);
}

size_t qHash(const Timeline &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.periods, value.sections);
}

} // namespace ZuvedovIdovev
