#pragma once

#include "ZuvedovIdovev/layout/blockordering.h"
#include "ZuvedovIdovev/layout/clustercontext.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// One scope of a chart with subgraphs (the top level or a closed subgraph) made into a flat chart:
// its own nodes, the nodes of the subgraphs opened inside it, one node per closed subgraph, and the
// edges living in it with their ends moved to what stands for them here.
struct ReducedScope
{
    Flowchart chart;                          // never holds subgraphs
    QList<QString> boxes;                     // closed subgraphs, in discovery order
    QList<FlowBlock> blocks;                  // open subgraphs; a block comes before those inside it
    QHash<QString, int> nesting;              // blocks between the scope and each block or box
    QList<QList<qsizetype>> origins;          // per reduced edge, the chart edges it stands for
    QHash<qsizetype, BlockClip> clips;        // reduced edges that end at blocks
    QSet<QString> standIns;                   // placeholder nodes of edge ends that are blocks
    QList<BlockLoop> loops;                   // edges from a block to itself
};

// Prefix of the placeholder node an edge ends at when it ends at an open subgraph.
QString standInID(const QString &subgraph);
// The node standing for a closed subgraph: its id, unless a node of the chart has that id.
QString boxNodeID(const QString &box, const ClusterContext &context);

// What a scope holds directly: only ids the containment gives to it, so an id listed by several
// subgraphs is held once and a subgraph never holds itself. An id naming no subgraph holds nothing.
ScopeMembers scopeMembers(const std::optional<QString> &scope, const ClusterContext &context);
bool isWithinSubgraph(const QString &id, const QString &subgraph, const ClusterContext &context);
// The outermost closed subgraph around the id inside the scope, or the id itself.
QString representativeInScope(const QString &id, const std::optional<QString> &scope,
                              const ClusterContext &context);
ReducedScope reduceScope(const ClusterContext &context, const std::optional<QString> &scope,
                         Flowchart::Direction direction);

// Every scope's reduction under one set of opened subgraphs.
struct ScopeReductions
{
    QSet<QString> unfolded;
    std::optional<ReducedScope> top;
    QHash<QString, ReducedScope> subgraphs;

    // The kept reduction of the scope when `unfolded` matches, in the given direction.
    std::optional<ReducedScope> find(const std::optional<QString> &scope, Flowchart::Direction direction) const;
};

// The closed subgraphs to open because they sit on a cycle of their parent's reduced chart that
// no cycle of the chart explains. With `kept`, each scope's final reduction is left there.
QSet<QString> chooseUnfoldedSubgraphs(const ClusterContext &context, ScopeReductions *kept = nullptr);
// Tarjan's components, numbered in the order they close; iterative.
QList<int> stronglyConnectedComponents(int vertexCount, const QList<std::pair<int, int>> &arcs);
// A shortest directed path from start to target, both included; nothing when unreachable.
std::optional<QList<QString>> shortestPath(const QString &start, const QString &target,
                                           const QList<Flowchart::Edge> &edges);
// The same on numbered vertices and edges given by their ends.
std::optional<QList<int>> shortestPath(int start, int target, int vertexCount, const std::vector<int> &from,
                                       const std::vector<int> &to);
// Per edge, the index of the first edge equal to it but for its ends.
QList<qsizetype> edgeStyles(const QList<Flowchart::Edge> &edges);
bool subgraphHoldsNodes(const QString &id, const ClusterContext &context);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
