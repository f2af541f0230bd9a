#include "ZuvedovIdovev/model/quadrantchart.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const QuadrantChart::Point &a, const QuadrantChart::Point &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.label, v.x, v.y); });
}

size_t qHash(const QuadrantChart::Point &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.x, value.y);
}

bool operator==(const QuadrantChart &a, const QuadrantChart &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.title, v.xAxisLeft, v.xAxisRight, v.yAxisBottom, v.yAxisTop,
                        v.quadrants, v.points);
    });
}

size_t qHash(const QuadrantChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.xAxisLeft, value.xAxisRight,
                                value.yAxisBottom, value.yAxisTop, value.quadrants, value.points);
}

} // namespace ZuvedovIdovev
