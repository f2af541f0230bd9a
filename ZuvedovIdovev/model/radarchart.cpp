#include "ZuvedovIdovev/model/radarchart.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const RadarChart::Axis &value, size_t seed)
{
    return ModelHashing::fields(seed, value.key, value.label);
}

size_t qHash(const RadarChart::Curve &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.values);
}

size_t qHash(const RadarChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.axes, value.curves, value.maxValue,
                                value.minValue, value.ticks);
}

} // namespace ZuvedovIdovev
