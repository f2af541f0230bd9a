#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed architecture diagram: services and junctions, the groups they sit in, and edges that
// attach to a chosen side of a box. Ids are neither checked nor de-duplicated.
struct ArchitectureDiagram
{
    enum class Side { left, right, top, bottom };

    // "L", "R", "T", "B"; a side is built only from its exact text.
    static QString text(Side side);
    static std::optional<Side> sideFromText(QStringView text);

    struct Group
    {
        QString id;
        QString icon;
        QString label;

        friend bool operator==(const Group &, const Group &);
    };

    struct Service
    {
        QString id;
        QString icon;
        QString label;
        std::optional<QString> group;
        bool isJunction = false;

        friend bool operator==(const Service &, const Service &);
    };

    struct Edge
    {
        QString from;
        std::optional<Side> fromSide;
        QString to;
        std::optional<Side> toSide;
        bool arrow = false;

        friend bool operator==(const Edge &, const Edge &);
    };

    QList<Group> groups;
    QList<Service> services;
    QList<Edge> edges;

    friend bool operator==(const ArchitectureDiagram &, const ArchitectureDiagram &);
};

size_t qHash(const ArchitectureDiagram::Group &value, size_t seed = 0);
size_t qHash(const ArchitectureDiagram::Service &value, size_t seed = 0);
size_t qHash(const ArchitectureDiagram::Edge &value, size_t seed = 0);
size_t qHash(const ArchitectureDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
