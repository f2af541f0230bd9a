#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed pie chart: labelled values drawn as slices.
struct PieChart
{
    struct Slice
    {
        QString label;
        double value = 0;

        friend bool operator==(const Slice &, const Slice &);
    };

    std::optional<QString> title;
    QList<Slice> slices;

    friend bool operator==(const PieChart &, const PieChart &);
};

size_t qHash(const PieChart::Slice &value, size_t seed = 0);
size_t qHash(const PieChart &value, size_t seed = 0);

} // namespace ZuvedovIdovev
