#include "ZuvedovIdovev/model/piechart.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

bool operator==(const PieChart::Slice &a, const PieChart::Slice &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.label, v.value); });
}

size_t qHash(const PieChart::Slice &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.value);
}

bool operator==(const PieChart &a, const PieChart &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) { return std::tie(v.title, v.slices); });
}

size_t qHash(const PieChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.slices);
}

} // namespace ZuvedovIdovev
