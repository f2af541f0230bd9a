#pragma once

#include "ZuvedovIdovev/model/modelequality.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <limits>
#include <optional>
#include <type_traits>

namespace ZuvedovIdovev::ModelHashing {

// Feeds the model fields in declaration order: an optional as 0, or 1 and its value; a list as
// its count and then its elements; an enumeration as its case index; a text in its canonical
// form and every NaN alike, so that records equal by ModelEquality hash alike.
inline size_t feed(size_t seed, const QString &text)
{
    return qHashMulti(seed, ModelEquality::canonicalText(text));
}

inline size_t feed(size_t seed, double value)
{
    return qHashMulti(seed, std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value);
}

template<typename T>
size_t feed(size_t seed, const std::optional<T> &value);
template<typename T>
size_t feed(size_t seed, const QList<T> &values);

template<typename T>
size_t feed(size_t seed, const T &value)
{
    if constexpr (std::is_enum_v<T>)
        return qHashMulti(seed, static_cast<int>(value));
    else
        return qHashMulti(seed, value);
}

template<typename T>
size_t feed(size_t seed, const std::optional<T> &value)
{
    if (!value)
        return qHashMulti(seed, 0);
    return feed(qHashMulti(seed, 1), *value);
}

template<typename T>
size_t feed(size_t seed, const QList<T> &values)
{
    seed = qHashMulti(seed, values.size());
    for (const T &value : values)
        seed = feed(seed, value);
    return seed;
}

template<typename... Fields>
size_t fields(size_t seed, const Fields &...values)
{
    ((seed = feed(seed, values)), ...);
    return seed;
}

} // namespace ZuvedovIdovev::ModelHashing
