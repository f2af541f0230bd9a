#include "ZuvedovIdovev/model/xychart.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const XYChart::Series &value, size_t seed)
{
    return ModelHashing::fields(seed, value.kind, value.values);
}

size_t qHash(const XYChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.xAxisTitle, value.categories,
                                value.yAxisTitle, value.yMin, value.yMax, value.series);
}

} // namespace ZuvedovIdovev
