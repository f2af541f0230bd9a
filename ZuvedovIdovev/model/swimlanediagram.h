#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A flowchart whose nodes sit in named lanes. A node's lane is an id that may name no declared
// lane (nodes met before any lane go to "lane0").
struct SwimlaneDiagram
{
    struct Lane
    {
        QString id;
        QString label;

        friend bool operator==(const Lane &, const Lane &);
    };

    struct Node
    {
        QString id;
        QString label;
        Flowchart::NodeShape shape = Flowchart::NodeShape::rectangle;
        QString laneID;

        friend bool operator==(const Node &, const Node &);
    };

    struct Edge
    {
        QString from;
        QString to;
        std::optional<QString> label;
        bool dashed = false;

        friend bool operator==(const Edge &, const Edge &);
    };

    Flowchart::Direction direction = Flowchart::Direction::leftRight;
    QList<Lane> lanes;
    QList<Node> nodes;
    QList<Edge> edges;

    friend bool operator==(const SwimlaneDiagram &, const SwimlaneDiagram &);
};

size_t qHash(const SwimlaneDiagram::Lane &value, size_t seed = 0);
size_t qHash(const SwimlaneDiagram::Node &value, size_t seed = 0);
size_t qHash(const SwimlaneDiagram::Edge &value, size_t seed = 0);
size_t qHash(const SwimlaneDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
