#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace ZuvedovIdovev::ModelEquality {

// Model records are values compared field by field, with two rules of their own that
// ModelHashing follows too:
// - texts are equal when their NFC forms are ("é" precomposed equals "e" and U+0301);
// - a NaN equals any NaN. Equality stays reflexive, so a record equals its copies whether or
//   not their lists share storage (Qt's list comparison takes shared storage as equal).
// A record whose fields are only whole numbers, enumerations and other records may keep a
// defaulted comparison; any other spells its fields out through `fields`.

// The form a text is compared and hashed in.
inline QString canonicalText(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

inline bool same(const QString &a, const QString &b)
{
    return a == b || canonicalText(a) == canonicalText(b);
}

inline bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

template<typename T>
bool same(const T &a, const T &b);
template<typename T>
bool same(const std::optional<T> &a, const std::optional<T> &b);
template<typename T>
bool same(const QList<T> &a, const QList<T> &b);
template<typename K, typename V>
bool same(const QMap<K, V> &a, const QMap<K, V> &b);
template<typename... T>
bool same(const std::tuple<T...> &a, const std::tuple<T...> &b);

// Whole numbers, enumerations and records with their own comparison.
template<typename T>
bool same(const T &a, const T &b)
{
    return a == b;
}

template<typename T>
bool same(const std::optional<T> &a, const std::optional<T> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || same(*a, *b);
}

template<typename T>
bool same(const QList<T> &a, const QList<T> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

template<typename K, typename V>
bool same(const QMap<K, V> &a, const QMap<K, V> &b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        if (!same(i.key(), j.key()) || !same(i.value(), j.value()))
            return false;
    }
    return true;
}

template<typename... T>
bool same(const std::tuple<T...> &a, const std::tuple<T...> &b)
{
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return (same(std::get<I>(a), std::get<I>(b)) && ...);
    }(std::index_sequence_for<T...>{});
}

// Compares the fields that `tie` lists, e.g. [](const auto &v) { return std::tie(v.id, v.label); }.
template<typename Record, typename Tie>
bool fields(const Record &a, const Record &b, Tie tie)
{
    return same(tie(a), tie(b));
}

} // namespace ZuvedovIdovev::ModelEquality
