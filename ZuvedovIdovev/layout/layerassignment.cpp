#include "ZuvedovIdovev/layout/layerassignment.h"

#include <algorithm>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

QHash<QString, int> longestPathLayers(const QList<QString> &nodes, const QList<IdPair> &edges)
{
    QHash<QString, int> number;
    for (const auto &id : nodes)
        if (!number.contains(id))
            number.insert(id, int(number.size()));
    std::vector<int> layer(number.size(), 0);
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(edges.size()));
    for (const auto &[from, to] : edges) {
        if (from == to)
            continue;
        const auto f = number.constFind(from);
        const auto t = number.constFind(to);
        if (f != number.constEnd() && t != number.constEnd())
            pairs.push_back({*f, *t});
    }
    if (!pairs.empty()) {
        const qsizetype limit = nodes.size() + 1;
        for (qsizetype pass = 0; pass < limit; ++pass) {
            bool changed = false;
            for (const auto &[f, t] : pairs) {
                if (layer[t] < layer[f] + 1) {
                    layer[t] = layer[f] + 1;
                    changed = true;
                }
            }
            if (!changed)
                break;
        }
    }
    QHash<QString, int> result;
    result.reserve(number.size());
    for (auto it = number.constBegin(); it != number.constEnd(); ++it)
        result.insert(it.key(), layer[it.value()]);
    return result;
}

namespace {

int slackOf(const std::pair<int, int> &edge, const std::vector<int> &layers)
{
    return layers[edge.second] - layers[edge.first] - 1;
}

} // namespace

bool networkSimplexLayers(const std::vector<int> &members, const std::vector<int> &partEdges,
                          const std::vector<std::pair<int, int>> &edgeList, std::vector<int> &layers,
                          const std::vector<std::vector<int>> &incidence, qint64 &workBudget)
{
    if (members.empty())
        return true;
    const size_t n = layers.size();
    std::vector<char> isMember(n, 0);
    for (int m : members)
        isMember[m] = 1;
    std::vector<char> inTree(n, 0);
    std::vector<char> isTreeEdge(edgeList.size(), 0);
    std::vector<int> treeNodes{members.front()};
    inTree[members.front()] = 1;

    // Feasible tree. Within growth passes only the nodes added by the previous pass can add
    // more (tightness changes only when the tree shifts), so after the first pass those alone
    // are visited; after a shift every tree node is visited again.
    std::vector<int> visit = treeNodes;
    while (treeNodes.size() < members.size()) {
        while (!visit.empty()) {
            std::sort(visit.begin(), visit.end());
            std::vector<int> added;
            for (int u : visit) {
                for (int e : incidence[u]) {
                    --workBudget;
                    if (isTreeEdge[e])
                        continue;
                    const auto &[tail, head] = edgeList[e];
                    if (!isMember[tail] || !isMember[head])
                        continue;
                    const int other = tail == u ? head : tail;
                    if (inTree[other])
                        continue;
                    if (slackOf(edgeList[e], layers) == 0) {
                        inTree[other] = 1;
                        isTreeEdge[e] = 1;
                        treeNodes.push_back(other);
                        added.push_back(other);
                    }
                }
            }
            visit = std::move(added);
        }
        if (treeNodes.size() >= members.size())
            break;
        int best = -1;
        int bestSlack = 0;
        for (int e : partEdges) {
            const auto &[tail, head] = edgeList[e];
            if (inTree[tail] == inTree[head])
                continue;
            const int slack = slackOf(edgeList[e], layers);
            if (best < 0 || std::abs(slack) < std::abs(bestSlack)) {
                best = e;
                bestSlack = slack;
            }
        }
        workBudget -= qint64(partEdges.size() + treeNodes.size());
        if (best < 0 || workBudget < 0)
            return false;
        const int shift = inTree[edgeList[best].first] ? bestSlack : -bestSlack;
        for (int v : treeNodes)
            layers[v] += shift;
        visit = treeNodes;
    }

    // Exchange phase. Cut values come from one rooted traversal per scan: the cut value of a
    // tree edge is the sum of (out-degree - in-degree) over the subtree below it, signed by
    // which side holds the edge's tail; the same values a rescan from scratch would give.
    std::vector<int> degreeBalance(n, 0);
    for (int e : partEdges) {
        ++degreeBalance[edgeList[e].first];
        --degreeBalance[edgeList[e].second];
    }
    const qint64 scanBudget = 8 * qint64(partEdges.size()) + 64;
    qint64 scans = 0;
    std::vector<std::vector<int>> treeAdjacency(n);
    std::vector<int> parentEdge(n, -1), low(n, 0), lim(n, 0), subtreeBalance(n, 0);
    std::vector<char> seen(n, 0);
    std::vector<std::pair<int, size_t>> stack;
    const int root = members.front();

    for (;;) {
        std::vector<int> treeEdges;
        for (int e : partEdges)
            if (isTreeEdge[e])
                treeEdges.push_back(e);
        if (treeEdges.empty())
            return true;
        ++scans;
        workBudget -= qint64(members.size() + 2 * treeEdges.size());
        if (workBudget < 0)
            return false;

        for (int m : members) {
            treeAdjacency[m].clear();
            seen[m] = 0;
            parentEdge[m] = -1;
        }
        for (int e : treeEdges) {
            treeAdjacency[edgeList[e].first].push_back(e);
            treeAdjacency[edgeList[e].second].push_back(e);
        }
        int counter = 0;
        stack.clear();
        stack.push_back({root, 0});
        seen[root] = 1;
        low[root] = 0;
        subtreeBalance[root] = degreeBalance[root];
        while (!stack.empty()) {
            auto &[v, slot] = stack.back();
            if (slot == 0)
                low[v] = counter;
            if (slot < treeAdjacency[v].size()) {
                const int e = treeAdjacency[v][slot++];
                const int w = edgeList[e].first == v ? edgeList[e].second : edgeList[e].first;
                if (seen[w])
                    continue;
                seen[w] = 1;
                parentEdge[w] = e;
                subtreeBalance[w] = degreeBalance[w];
                stack.push_back({w, 0});
                continue;
            }
            lim[v] = counter++;
            const int done = v;
            stack.pop_back();
            if (!stack.empty())
                subtreeBalance[stack.back().first] += subtreeBalance[done];
        }

        bool exchanged = false;
        for (int t : treeEdges) {
            const auto &[tTail, tHead] = edgeList[t];
            const int child = parentEdge[tTail] == t ? tTail : tHead;
            const bool tailBelow = child == tTail;
            const int cut = tailBelow ? subtreeBalance[child] : -subtreeBalance[child];
            if (cut >= 0)
                continue;
            auto onTailSide = [&](int x) {
                const bool below = low[child] <= lim[x] && lim[x] <= lim[child];
                return below == tailBelow;
            };
            int entering = -1;
            int enteringSlack = 0;
            for (int e : partEdges) {
                if (e == t)
                    continue;
                if (onTailSide(edgeList[e].first) || !onTailSide(edgeList[e].second))
                    continue;
                const int slack = slackOf(edgeList[e], layers);
                if (entering < 0 || slack < enteringSlack) {
                    entering = e;
                    enteringSlack = slack;
                }
            }
            workBudget -= qint64(partEdges.size());
            if (entering < 0)
                continue;
            if (enteringSlack > 0)
                for (int m : members)
                    if (onTailSide(m))
                        layers[m] -= enteringSlack;
            isTreeEdge[t] = 0;
            isTreeEdge[entering] = 1;
            if (scans == scanBudget || workBudget < 0)
                return false;
            exchanged = true;
            break;
        }
        if (!exchanged)
            return true;
    }
}

namespace {

// The ids numbered in first-mention order and the edges between two of them, self-loops left out.
struct NumberedGraph
{
    QHash<QString, int> number;
    QList<QString> ids;
    std::vector<std::pair<int, int>> edges;
};

NumberedGraph numbered(const QList<QString> &nodes, const QList<IdPair> &edges)
{
    NumberedGraph g;
    g.number.reserve(nodes.size());
    g.ids.reserve(nodes.size());
    for (const auto &id : nodes) {
        const qsizetype known = g.number.size();
        int &slot = g.number[id];
        if (g.number.size() != known) {
            slot = int(g.ids.size());
            g.ids.append(id);
        }
    }
    g.edges.reserve(size_t(edges.size()));
    for (const auto &[from, to] : edges) {
        if (from == to)
            continue;
        const auto f = g.number.constFind(from);
        const auto t = g.number.constFind(to);
        if (f != g.number.constEnd() && t != g.number.constEnd())
            g.edges.push_back({*f, *t});
    }
    return g;
}

// As longestPathLayers, on the numbered graph: `passLimit` changing passes at most.
std::vector<int> longestPathNumbered(const NumberedGraph &g, qsizetype passLimit)
{
    std::vector<int> layer(size_t(g.ids.size()), 0);
    if (g.edges.empty())
        return layer;
    for (qsizetype pass = 0; pass < passLimit; ++pass) {
        bool changed = false;
        for (const auto &[f, t] : g.edges) {
            if (layer[size_t(t)] < layer[size_t(f)] + 1) {
                layer[size_t(t)] = layer[size_t(f)] + 1;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return layer;
}

QHash<QString, int> byId(const QList<QString> &ids, const std::vector<int> &layers)
{
    QHash<QString, int> result;
    result.reserve(ids.size());
    for (qsizetype v = 0; v < ids.size(); ++v)
        result.insert(ids[v], layers[size_t(v)]);
    return result;
}

} // namespace

QHash<QString, int> assignLayers(const QList<QString> &nodes, const QList<IdPair> &edges,
                                 qint64 workBudget)
{
    // One numbering serves the longest-path stage and the network simplex.
    const NumberedGraph g = numbered(nodes, edges);
    const std::vector<int> longest = longestPathNumbered(g, nodes.size() + 1);
    if (nodes.size() <= 2 || edges.isEmpty() || g.edges.empty())
        return byId(g.ids, longest);
    const QList<QString> &ids = g.ids;
    const std::vector<std::pair<int, int>> &edgeList = g.edges;

    const size_t n = size_t(ids.size());
    std::vector<int> layers(n), initial(n);
    for (size_t i = 0; i < n; ++i)
        layers[i] = initial[i] = longest[i];
    std::vector<std::vector<int>> incidence(n);
    for (size_t e = 0; e < edgeList.size(); ++e) {
        incidence[edgeList[e].first].push_back(int(e));
        incidence[edgeList[e].second].push_back(int(e));
    }

    std::vector<int> part(n, -1);
    int parts = 0;
    for (size_t start = 0; start < n; ++start) {
        if (part[start] >= 0)
            continue;
        std::vector<int> work{int(start)};
        part[start] = parts;
        while (!work.empty()) {
            const int v = work.back();
            work.pop_back();
            for (int e : incidence[v]) {
                for (int w : {edgeList[e].first, edgeList[e].second}) {
                    if (part[w] < 0) {
                        part[w] = parts;
                        work.push_back(w);
                    }
                }
            }
        }
        ++parts;
    }
    std::vector<std::vector<int>> membersOf(static_cast<size_t>(parts));
    for (size_t v = 0; v < n; ++v)
        membersOf[size_t(part[v])].push_back(int(v));
    std::vector<std::vector<int>> edgesOf(static_cast<size_t>(parts));
    for (size_t e = 0; e < edgeList.size(); ++e)
        edgesOf[size_t(part[edgeList[e].first])].push_back(int(e));

    for (int p = 0; p < parts; ++p) {
        const auto &members = membersOf[size_t(p)];
        const auto &partEdges = edgesOf[size_t(p)];
        if (members.size() <= 1 || partEdges.empty())
            continue;
        if (!networkSimplexLayers(members, partEdges, edgeList, layers, incidence, workBudget))
            for (int m : members)
                layers[m] = initial[m];
    }

    std::vector<int> lowest(static_cast<size_t>(parts), std::numeric_limits<int>::max());
    for (size_t v = 0; v < n; ++v)
        lowest[size_t(part[v])] = std::min(lowest[size_t(part[v])], layers[v]);
    QHash<QString, int> result;
    result.reserve(qsizetype(n));
    for (size_t v = 0; v < n; ++v)
        result.insert(ids[qsizetype(v)], layers[v] - lowest[size_t(part[v])]);
    return result;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
