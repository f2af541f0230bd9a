#include "ZuvedovIdovev/model/flowchart.h"

#include "ZuvedovIdovev/model/modelequality.h"
#include "ZuvedovIdovev/model/modelhashing.h"

namespace ZuvedovIdovev {

QString Flowchart::text(Direction direction)
{
    switch (direction) {
    case Direction::topDown:
        return QStringLiteral("TD");
    case Direction::leftRight:
        return QStringLiteral("LR");
    case Direction::bottomTop:
        return QStringLiteral("BT");
    case Direction::rightLeft:
        return QStringLiteral("RL");
    }
    return {};
}

std::optional<Flowchart::Direction> Flowchart::directionFromText(QStringView text)
{
    if (text == u"TD")
        return Direction::topDown;
    if (text == u"LR")
        return Direction::leftRight;
    if (text == u"BT")
        return Direction::bottomTop;
    if (text == u"RL")
        return Direction::rightLeft;
    return std::nullopt;
}

bool operator==(const Flowchart::Node &a, const Flowchart::Node &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.shape);
    });
}

size_t qHash(const Flowchart::Node &node, size_t seed)
{
    return ModelHashing::fields(seed, node.id, node.label, node.shape);
}

bool operator==(const Flowchart::Edge &a, const Flowchart::Edge &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.from, v.to, v.label, v.dashed, v.hasArrow, v.backArrow, v.head, v.thick,
                        v.invisible, v.length);
    });
}

size_t qHash(const Flowchart::Edge &edge, size_t seed)
{
    return ModelHashing::fields(seed, edge.from, edge.to, edge.label, edge.dashed, edge.hasArrow,
                                edge.backArrow, edge.head, edge.thick, edge.invisible,
                                edge.length);
}

bool operator==(const Flowchart::Subgraph &a, const Flowchart::Subgraph &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.id, v.label, v.nodeIDs, v.childIDs, v.direction);
    });
}

size_t qHash(const Flowchart::Subgraph &subgraph, size_t seed)
{
    seed = ModelHashing::fields(seed, subgraph.id, subgraph.label, subgraph.nodeIDs,
                                subgraph.childIDs);
    if (!subgraph.direction)
        return qHashMulti(seed, 0);
    return qHashMulti(seed, 1, Flowchart::text(*subgraph.direction));
}

bool operator==(const Flowchart &a, const Flowchart &b)
{
    return ModelEquality::fields(a, b, [](const auto &v) {
        return std::tie(v.direction, v.nodes, v.edges, v.subgraphs);
    });
}

size_t qHash(const Flowchart &flowchart, size_t seed)
{
    return ModelHashing::fields(qHashMulti(seed, Flowchart::text(flowchart.direction)),
                                flowchart.nodes, flowchart.edges, flowchart.subgraphs);
}

} // namespace ZuvedovIdovev
