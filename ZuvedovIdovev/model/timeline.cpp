#include "ZuvedovIdovev/model/timeline.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const Timeline::Period &a, const Timeline::Period &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.label, v.section, v.events);
    });
}

size_t qHash(const Timeline::Period &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.section, value.events);
}

bool operator==(const Timeline &a, const Timeline &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.periods, v.sections);
    });
}

size_t qHash(const Timeline &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.periods, value.sections);
}

} // namespace ZuvedovIdovev
