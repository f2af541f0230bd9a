#include "ZuvedovIdovev/layout/clustercontext.h"

#include "ZuvedovIdovev/layout/scopereduction.h"

#include <algorithm>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// Stands for the top level inside the common-subgraph test only.
const QString rootMarker = QStringLiteral("\u0000TOP");

QList<QString> enclosing(const QString &id, const QHash<QString, QString> &containerOf)
{
    QList<QString> out;
    QSet<QString> seen{id};
    auto it = containerOf.constFind(id);
    while (it != containerOf.constEnd() && !seen.contains(*it)) {
        seen.insert(*it);
        out.append(*it);
        it = containerOf.constFind(*it);
    }
    return out;
}

// The index's ids, containers and chains for a context whose chains are each a container
// followed by the container's chain: every id with a chain, then ids only a subgraph lists.
// Chains are made by number from the container's, shortest first.
void numberContainment(const ClusterContext &context, ClusterIndex &index)
{
    index.indexOf.reserve(context.ancestors.size() + 16);
    index.names.reserve(context.ancestors.size() + 16);
    std::vector<qsizetype> depth;
    depth.reserve(size_t(context.ancestors.size()));
    qsizetype deepest = 0;
    for (auto it = context.ancestors.cbegin(); it != context.ancestors.cend(); ++it) {
        index.indexOf.insert(it.key(), int(index.names.size()));
        index.names.append(it.key());
        depth.push_back(it->size());
        deepest = std::max(deepest, it->size());
    }
    const qsizetype chained = index.names.size();
    for (auto it = context.containerOf.cbegin(); it != context.containerOf.cend(); ++it)
        if (!index.indexOf.contains(it.key())) {
            index.indexOf.insert(it.key(), int(index.names.size()));
            index.names.append(it.key());
        }
    const qsizetype n = index.names.size();
    index.parent = QList<int>(n, -1);
    index.ancestors = QList<QList<int>>(n);
    for (qsizetype i = 0; i < n; ++i)
        if (const auto up = context.containerOf.constFind(index.names[i]); up != context.containerOf.constEnd())
            index.parent[i] = index.indexOf.value(*up, -1);
    std::vector<std::vector<int>> byDepth(size_t(deepest) + 1);
    for (qsizetype i = 0; i < chained; ++i)
        byDepth[size_t(depth[size_t(i)])].push_back(int(i));
    for (size_t d = 1; d < byDepth.size(); ++d)
        for (int i : byDepth[d]) {
            const int p = index.parent[i];
            QList<int> &chain = index.ancestors[i];
            chain.reserve(qsizetype(d));
            if (p < 0) { // not made from a container: looked up entry by entry
                for (const auto &a : context.ancestors.value(index.names[i]))
                    chain.append(index.indexOf.value(a));
                continue;
            }
            chain.append(p);
            chain.append(index.ancestors[p]);
        }
    index.containments = context.containerOf.size();
}

} // namespace

QList<std::optional<QString>> containmentChain(const QString &id, const ClusterContext &context)
{
    QList<std::optional<QString>> chain;
    for (const auto &parent : enclosing(id, context.containerOf))
        chain.append(parent);
    chain.append(std::nullopt);
    return chain;
}

std::optional<QString> lowestCommonSubgraph(const QString &from, const QString &to,
                                            const ClusterContext &context)
{
    QSet<QString> around;
    for (const auto &entry : containmentChain(to, context))
        around.insert(entry.value_or(rootMarker));
    for (const auto &entry : containmentChain(from, context)) {
        const QString key = entry.value_or(rootMarker);
        if (around.contains(key))
            return key == rootMarker ? std::nullopt : std::optional<QString>(key);
    }
    return std::nullopt;
}

ClusterIndex indexCluster(const ClusterContext &context)
{
    ClusterIndex index;
    const qsizetype expected = context.ancestors.size() + context.chart.edges.size() / 4 + 16;
    index.indexOf.reserve(expected);
    index.names.reserve(expected);
    index.edgeFrom.reserve(context.chart.edges.size());
    index.edgeTo.reserve(context.chart.edges.size());
    index.edgeLCA.reserve(context.chart.edges.size());
    auto add = [&index](const QString &id) {
        const auto it = index.indexOf.constFind(id);
        if (it != index.indexOf.constEnd())
            return *it;
        const int i = int(index.names.size());
        index.indexOf.insert(id, i);
        index.names.append(id);
        return i;
    };
    for (auto it = context.containerOf.cbegin(); it != context.containerOf.cend(); ++it) {
        add(it.key());
        add(it.value());
    }
    for (auto it = context.ancestors.cbegin(); it != context.ancestors.cend(); ++it) {
        add(it.key());
        for (const auto &a : it.value())
            add(a);
    }
    for (const auto &edge : context.chart.edges) {
        index.edgeFrom.append(add(edge.from));
        index.edgeTo.append(add(edge.to));
    }
    for (qsizetype e = 0; e < context.chart.edges.size(); ++e) {
        const std::optional<QString> lca = context.edgeLCA.value(e);
        index.edgeLCA.append(lca ? add(*lca) : -1);
    }
    const qsizetype n = index.names.size();
    index.parent = QList<int>(n, -1);
    index.ancestors = QList<QList<int>>(n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto up = context.containerOf.constFind(index.names[i]);
        if (up != context.containerOf.constEnd())
            index.parent[i] = index.indexOf.value(*up);
        const auto around = context.ancestors.constFind(index.names[i]);
        if (around != context.ancestors.constEnd())
            for (const auto &a : *around)
                index.ancestors[i].append(index.indexOf.value(a));
    }
    index.containments = context.containerOf.size();
    return index;
}

ClusterContext buildClusterContext(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                   const QList<Flowchart::Edge> &edges,
                                   const QList<Flowchart::Subgraph> &subgraphs)
{
    ClusterContext context;
    context.chart.direction = direction;
    context.chart.nodes = nodes;
    context.chart.edges = edges;
    context.chart.subgraphs = subgraphs;
    context.containerOf.reserve(nodes.size() + subgraphs.size());
    context.nodeByID.reserve(nodes.size());
    context.subByID.reserve(subgraphs.size());
    context.edgeLCA.reserve(edges.size());
    for (const auto &sub : subgraphs) {
        for (const auto &id : sub.nodeIDs)
            context.containerOf.insert(id, sub.id);
        for (const auto &id : sub.childIDs)
            context.containerOf.insert(id, sub.id);
    }
    // A subgraph that contains itself, directly or through others, would hold its own scope and
    // be reachable from no other: it is lifted to the top level, first met first.
    for (const auto &sub : subgraphs) {
        QSet<QString> seen{sub.id};
        for (auto it = context.containerOf.constFind(sub.id); it != context.containerOf.constEnd();
             it = context.containerOf.constFind(*it)) {
            if (*it == sub.id) {
                context.containerOf.remove(sub.id);
                break;
            }
            if (seen.contains(*it))
                break;
            seen.insert(*it);
        }
    }
    for (const auto &node : nodes)
        if (!context.nodeByID.contains(node.id))
            context.nodeByID.insert(node.id, node);
    for (const auto &sub : subgraphs)
        if (!context.subByID.contains(sub.id))
            context.subByID.insert(sub.id, sub);
    // The containment has no loops left: an id's enclosing subgraphs are its container followed
    // by the container's, each list made once. A walk longer than the containment (a loop after
    // all) falls back to the guarded walk.
    context.ancestors.reserve(nodes.size() + subgraphs.size());
    QList<QString> pending;
    bool looped = false;
    auto chainOf = [&context, &pending, &looped](const QString &id) {
        if (context.ancestors.contains(id))
            return;
        pending.clear();
        pending.append(id);
        for (;;) {
            const auto up = context.containerOf.constFind(pending.last());
            if (up == context.containerOf.constEnd() || context.ancestors.contains(*up))
                break;
            if (pending.size() > context.containerOf.size()) {
                looped = true;
                for (const auto &each : std::as_const(pending))
                    context.ancestors.insert(each, enclosing(each, context.containerOf));
                return;
            }
            pending.append(*up);
        }
        for (qsizetype k = pending.size() - 1; k >= 0; --k) {
            const auto up = context.containerOf.constFind(pending[k]);
            QList<QString> chain;
            if (up != context.containerOf.constEnd()) {
                const QList<QString> &above = *context.ancestors.constFind(*up);
                chain.reserve(above.size() + 1);
                chain.append(*up);
                chain.append(above);
            }
            context.ancestors.insert(pending[k], chain);
        }
    };
    for (const auto &node : nodes)
        chainOf(node.id);
    for (const auto &sub : subgraphs)
        chainOf(sub.id);
    for (const auto &edge : edges) {
        chainOf(edge.from);
        chainOf(edge.to);
    }
    // As lowestCommonSubgraph, on the chains just made: the first of the one's enclosing
    // subgraphs that also encloses the other. Found by number once the ids are numbered.
    if (looped) {
        for (const auto &edge : edges) {
            const QList<QString> &around = *context.ancestors.constFind(edge.to);
            std::optional<QString> lca;
            for (const auto &entry : *context.ancestors.constFind(edge.from))
                if (around.contains(entry)) {
                    lca = entry;
                    break;
                }
            context.edgeLCA.append(lca);
        }
    } else {
        ClusterIndex &index = context.index;
        numberContainment(context, index);
        index.edgeFrom.reserve(edges.size());
        index.edgeTo.reserve(edges.size());
        index.edgeLCA.reserve(edges.size());
        for (const auto &edge : edges) {
            const int from = index.indexOf.value(edge.from);
            const int to = index.indexOf.value(edge.to);
            index.edgeFrom.append(from);
            index.edgeTo.append(to);
            const QList<int> &around = index.ancestors[to];
            int lca = -1;
            for (int entry : index.ancestors[from])
                if (around.contains(entry)) {
                    lca = entry;
                    break;
                }
            index.edgeLCA.append(lca);
            context.edgeLCA.append(lca < 0 ? std::nullopt : std::optional<QString>(index.names[lca]));
        }
    }
    for (qsizetype i = 0; i < context.edgeLCA.size(); ++i) {
        if (const auto &lca = context.edgeLCA[i])
            context.edgesByLCA[*lca].append(i);
        else
            context.topEdges.append(i);
    }
    {
        QSet<QString> seen;
        for (const auto &node : nodes)
            if (!context.containerOf.contains(node.id) && !seen.contains(node.id)) {
                seen.insert(node.id);
                context.topMembers.nodeIDs.append(node.id);
            }
        seen.clear();
        for (const auto &sub : subgraphs)
            if (!context.containerOf.contains(sub.id) && !seen.contains(sub.id)) {
                seen.insert(sub.id);
                context.topMembers.childIDs.append(sub.id);
            }
        // Every subgraph of an id lists members; each id goes to the subgraph the containment
        // gives it, once, and never to itself. Only that one subgraph can take an id, so the id
        // alone tells whether it was taken.
        QSet<QString> takenNodes;
        QSet<QString> takenChildren;
        auto collect = [&](const QString &scope, const QList<QString> &ids, bool nodesList) {
            QSet<QString> &taken = nodesList ? takenNodes : takenChildren;
            QList<QString> *into = nullptr; // the scope's list, made on its first member
            for (const auto &id : ids) {
                const auto it = context.containerOf.constFind(id);
                if (it == context.containerOf.constEnd() || *it != scope || id == scope)
                    continue;
                if (taken.contains(id))
                    continue;
                taken.insert(id);
                if (!into) {
                    auto &members = context.membersOf[scope];
                    into = nodesList ? &members.nodeIDs : &members.childIDs;
                }
                into->append(id);
            }
        };
        for (const auto &sub : subgraphs)
            collect(sub.id, sub.nodeIDs, true);
        for (const auto &sub : subgraphs)
            collect(sub.id, sub.childIDs, false);
    }
    context.edgeStyle = edgeStyles(edges);
    if (looped)
        context.index = indexCluster(context);
    auto reductions = std::make_shared<ScopeReductions>();
    context.unfolded = chooseUnfoldedSubgraphs(context, reductions.get());
    context.reductions = std::move(reductions);
    return context;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
