#include "ZuvedovIdovev/model/radarchart.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const RadarChart::Axis &a, const RadarChart::Axis &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.key, v.label); });
}

size_t qHash(const RadarChart::Axis &value, size_t seed)
{
    return ModelHashing::fields(seed, value.key, value.label);
}

bool operator==(const RadarChart::Curve &a, const RadarChart::Curve &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.label, v.values); });
}

size_t qHash(const RadarChart::Curve &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.values);
}

bool operator==(const RadarChart &a, const RadarChart &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.axes, v.curves, v.maxValue, v.minValue, v.ticks);
    });
}

size_t qHash(const RadarChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.axes, value.curves, value.maxValue,
                                value.minValue, value.ticks);
}

} // namespace ZuvedovIdovev
