#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

struct ScopeReductions;

// What a scope holds directly.
struct ScopeMembers
{
    QList<QString> nodeIDs;
    QList<QString> childIDs;
};

// The containment by number, for the walks each scope reduction makes for every edge: every id the
// containment or an edge names, its enclosing subgraph and subgraphs (innermost first), and each
// edge's ends and lowest common subgraph (-1 for the top level or none).
struct ClusterIndex
{
    QHash<QString, int> indexOf;
    QList<QString> names;
    QList<int> parent;
    QList<QList<int>> ancestors;
    QList<int> edgeFrom;
    QList<int> edgeTo;
    QList<int> edgeLCA;
    qsizetype containments = 0;  // entries of the containment, bounding every walk up
};

// What the scope-by-scope layout of a chart with subgraphs asks about containment: the
// subgraph that lists each id, the enclosing subgraphs of every id and the lowest subgraph
// around each edge, and which subgraphs are drawn open inside their parent. Built once per layout
// call. A subgraph that lists itself (directly or through others) is lifted to the top level, and
// every walk up the containment still stops at an id it has already met.
struct ClusterContext
{
    Flowchart chart;
    QHash<QString, QString> containerOf;
    QHash<QString, Flowchart::Node> nodeByID;
    QHash<QString, Flowchart::Subgraph> subByID;
    QList<std::optional<QString>> edgeLCA;
    QHash<QString, QList<QString>> ancestors;  // innermost first, the top level left out
    QSet<QString> unfolded;
    // Derived once from the containment: what each subgraph and the top level hold directly (only
    // ids the containment gives them), and the edges by their lowest common subgraph.
    QHash<QString, ScopeMembers> membersOf;
    ScopeMembers topMembers;
    QHash<QString, QList<qsizetype>> edgesByLCA;
    QList<qsizetype> topEdges;
    // Per edge, the first edge equal to it but for its ends: reduced edges merge when their ends
    // and this agree, without hashing whole edges.
    QList<qsizetype> edgeStyle;
    ClusterIndex index;
    // The scopes as the unfolding decision last reduced them, kept so the layout need not reduce
    // them again; valid only while `unfolded` is the set they were made with.
    std::shared_ptr<const ScopeReductions> reductions;
};

ClusterContext buildClusterContext(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                   const QList<Flowchart::Edge> &edges,
                                   const QList<Flowchart::Subgraph> &subgraphs);
// The index of the context's containment, ancestors and edges as they stand.
ClusterIndex indexCluster(const ClusterContext &context);
// The enclosing subgraphs of the id, innermost first, then one absent entry for the top level.
QList<std::optional<QString>> containmentChain(const QString &id, const ClusterContext &context);
// The lowest subgraph enclosing both ids; absent for the top level.
std::optional<QString> lowestCommonSubgraph(const QString &from, const QString &to,
                                            const ClusterContext &context);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
