#include "ZuvedovIdovev/layout/clustercontext.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

Flowchart::Edge flowEdge(const char *from, const char *to)
{
    Flowchart::Edge e;
    e.from = QString::fromUtf8(from);
    e.to = QString::fromUtf8(to);
    return e;
}

} // namespace

TEST(ClusterContext, ContainmentAndLowestCommonSubgraph)
{
    const QList<Flowchart::Node> nodes{{"a", "a"}, {"b", "b"}, {"c", "c"}};
    const QList<Flowchart::Subgraph> subs{{"S", "S", {"a", "b"}, {"T"}, std::nullopt},
                                          {"T", "T", {"c"}, {}, std::nullopt},
                                          {"U", "U", {"b"}, {}, std::nullopt}};
    const QList<Flowchart::Edge> edges{flowEdge("a", "c"), flowEdge("S", "a"), flowEdge("a", "a"), flowEdge("x", "y"), flowEdge("b", "a")};
    const auto context = buildClusterContext(Flowchart::Direction::topDown, nodes, edges, subs);
    EXPECT_EQ(context.containerOf.value("b"), QStringLiteral("U")); // the later listing wins
    EXPECT_EQ(context.ancestors.value("c"), (QList<QString>{"T", "S"}));
    EXPECT_EQ(context.edgeLCA, (QList<std::optional<QString>>{QString("S"), std::nullopt, QString("S"),
                                                              std::nullopt, std::nullopt}));
    const auto empty = buildClusterContext(Flowchart::Direction::topDown, nodes, {flowEdge("a", "b")},
                                           {{"E", "E", {}, {}, std::nullopt}});
    EXPECT_TRUE(empty.containerOf.isEmpty());
    EXPECT_EQ(empty.edgeLCA, (QList<std::optional<QString>>{std::nullopt}));
}

// Subgraphs that contain themselves, directly or through each other, used to trap every walk up
// the containment.
TEST(ClusterContext, SelfContainingSubgraphsEnd)
{
    const QList<Flowchart::Node> nodes{{"a", "a"}, {"b", "b"}};
    const QList<Flowchart::Subgraph> subs{{"S", "S", {"a"}, {"S", "T"}, std::nullopt},
                                          {"T", "T", {"b"}, {"S", "missing"}, std::nullopt}};
    const auto context = buildClusterContext(Flowchart::Direction::topDown, nodes,
                                             {flowEdge("a", "b"), flowEdge("S", "T")}, subs);
    // S, first on the loop, is lifted to the top level; T stays inside it.
    EXPECT_FALSE(context.containerOf.contains("S"));
    EXPECT_EQ(context.ancestors.value("a"), (QList<QString>{"S"}));
    EXPECT_EQ(context.ancestors.value("b"), (QList<QString>{"T", "S"}));
    EXPECT_EQ(containmentChain(QStringLiteral("missing"), context).size(), 3);
    EXPECT_EQ(containmentChain(QStringLiteral("S"), context).size(), 1);
    EXPECT_EQ(context.edgeLCA.size(), 2);
}
