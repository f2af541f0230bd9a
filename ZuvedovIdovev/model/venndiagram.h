#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed Venn diagram: up to eight sets and labelled overlaps.
struct VennDiagram
{
    struct SetItem
    {
        QString id;
        std::optional<QString> label;
        double size = 1;

        friend bool operator==(const SetItem &, const SetItem &);
    };

    struct Overlap
    {
        QList<QString> ids;
        QString label;

        friend bool operator==(const Overlap &, const Overlap &);
    };

    QList<SetItem> sets;
    QList<Overlap> overlaps;

    friend bool operator==(const VennDiagram &, const VennDiagram &);
};

size_t qHash(const VennDiagram::SetItem &value, size_t seed = 0);
size_t qHash(const VennDiagram::Overlap &value, size_t seed = 0);
size_t qHash(const VennDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
