#include "ZuvedovIdovev/model/quadrantchart.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const QuadrantChart::Point &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.x, value.y);
}

size_t qHash(const QuadrantChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.xAxisLeft, value.xAxisRight,
                                value.yAxisBottom, value.yAxisTop, value.quadrants, value.points);
}

} // namespace ZuvedovIdovev
