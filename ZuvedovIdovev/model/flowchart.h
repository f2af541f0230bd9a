#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed flowchart: plain values, built by a reader and then only read. References between
// records are id texts that nothing here checks.
class Flowchart
{
public:
    enum class Direction { topDown, leftRight, bottomTop, rightLeft };

    enum class NodeShape {
        rectangle,
        rounded,
        stadium,
        diamond,
        circle,
        cylinder,
        hexagon,
        subroutine,
        stateStart,
        stateEnd,
        doubleCircle,
        parallelogram,
        parallelogramAlt,
        trapezoid,
        trapezoidAlt,
        asymmetric,
    };

    struct Node
    {
        QString id;
        QString label;
        NodeShape shape = NodeShape::rectangle;

        friend bool operator==(const Node &, const Node &);
    };

    struct Edge
    {
        enum class Head { arrow, circle, cross };

        QString from;
        QString to;
        std::optional<QString> label;
        bool dashed = false;
        bool hasArrow = false;
        bool backArrow = false;
        Head head = Head::arrow;
        bool thick = false;
        bool invisible = false;
        qint64 length = 1;

        friend bool operator==(const Edge &, const Edge &);
    };

    struct Subgraph
    {
        QString id;
        QString label;
        QList<QString> nodeIDs;
        QList<QString> childIDs;
        std::optional<Direction> direction;

        friend bool operator==(const Subgraph &, const Subgraph &);
    };

    // Exact, case-sensitive text forms: "TD", "LR", "BT", "RL".
    static QString text(Direction direction);
    static std::optional<Direction> directionFromText(QStringView text);

    Direction direction = Direction::topDown;
    QList<Node> nodes;
    QList<Edge> edges;
    QList<Subgraph> subgraphs;

    friend bool operator==(const Flowchart &, const Flowchart &);
};

} // namespace ZuvedovIdovev

// Model records hold only Qt containers and plain values, which may be moved in memory.
Q_DECLARE_TYPEINFO(ZuvedovIdovev::Flowchart::Node, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ZuvedovIdovev::Flowchart::Edge, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ZuvedovIdovev::Flowchart::Subgraph, Q_RELOCATABLE_TYPE);

namespace ZuvedovIdovev {

size_t qHash(const Flowchart::Node &node, size_t seed = 0);
size_t qHash(const Flowchart::Edge &edge, size_t seed = 0);
size_t qHash(const Flowchart::Subgraph &subgraph, size_t seed = 0);
size_t qHash(const Flowchart &flowchart, size_t seed = 0);

} // namespace ZuvedovIdovev
