#include "ZuvedovIdovev/model/piechart.h"

#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

size_t qHash(const PieChart::Slice &value, size_t seed)
{
    return ModelHashing::fields(seed, value.label, value.value);
}

size_t qHash(const PieChart &value, size_t seed)
{
    return ModelHashing::fields(seed, value.title, value.slices);
}

} // namespace ZuvedovIdovev
