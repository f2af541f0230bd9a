#include "ZuvedovIdovev/model/xychart.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const XYChart::Series &a, const XYChart::Series &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.kind, v.values); });
}

size_t qHash(const XYChart::Series &value, size_t seed)
{
    return ModelHashing::fields(seed, value.kind, value.values);
}

bool operator==(const XYChart &a, const XYChart &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.xAxisTitle, v.categories, v.yAxisTitle, v.yMin, v.yMax,
                        v.series);
    });
}

size_t qHash(const XYChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.xAxisTitle, value.categories,
                                value.yAxisTitle, value.yMin, value.yMax, value.series);
}

} // namespace ZuvedovIdovev
