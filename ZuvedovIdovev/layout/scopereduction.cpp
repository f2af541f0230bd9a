#include "ZuvedovIdovev/layout/scopereduction.h"

#include "ZuvedovIdovev/layout/cyclebreaking.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// A reduced edge between representatives: their numbers and the style of the chart edge.
struct ReducedKey
{
    int from = 0;
    int to = 0;
    qsizetype style = 0;
    friend bool operator==(const ReducedKey &, const ReducedKey &) = default;
};

size_t qHash(const ReducedKey &key, size_t seed = 0) { return qHashMulti(seed, key.from, key.to, key.style); }

struct Collector
{
    const ClusterContext &context;
    ReducedScope &out;
    QList<QString> items;
    QHash<QString, int> blockIndex;
    QSet<QString> visited;

    void collect(const std::optional<QString> &subgraph, std::optional<int> block, int level)
    {
        if (subgraph) {
            if (visited.contains(*subgraph))
                return;
            visited.insert(*subgraph);
        }
        const ScopeMembers members = scopeMembers(subgraph, context);
        items.append(members.nodeIDs);
        QList<QString> own = members.nodeIDs;
        for (const auto &child : members.childIDs) {
            if (context.unfolded.contains(child)) {
                if (blockIndex.contains(child) || visited.contains(child))
                    continue;
                const int index = int(out.blocks.size());
                blockIndex.insert(child, index);
                out.nesting.insert(child, level);
                const auto sub = context.subByID.constFind(child);
                out.blocks.append({child, sub == context.subByID.constEnd() ? QString() : sub->label, block, {}});
                collect(child, index, level + 1);
            } else {
                out.boxes.append(child);
                out.nesting.insert(child, level);
                own.append(child);
            }
        }
        if (block)
            out.blocks[*block].items = own;
    }
};



// Whether `id` lies in subgraph `subgraph` (or is it), by number; a parent chain longer than
// the containments is a loop and answers no.
bool withinByNumber(const ClusterIndex &index, int id, int subgraph)
{
    int current = id;
    for (qsizetype steps = 0; current != subgraph; ++steps) {
        if (steps > index.containments || current < 0)
            return false;
        current = index.parent[current];
    }
    return true;
}

// What stands for `id` in a scope: its outermost closed subgraph below the scope (number
// `scopeIndex` when `hasScope`), else `id` itself.
template<typename Open>
int representativeByNumber(const ClusterIndex &index, int id, bool hasScope, int scopeIndex, const Open &open)
{
    const QList<int> &around = index.ancestors[id];
    qsizetype count = around.size();
    if (hasScope) {
        const qsizetype at = around.indexOf(scopeIndex);
        if (at >= 0)
            count = at;
    }
    for (qsizetype i = count - 1; i >= 0; --i)
        if (!open[around[i]])
            return around[i];
    return id;
}

} // namespace

QString standInID(const QString &subgraph) { return QStringLiteral("§sub:") + subgraph; }

QString boxNodeID(const QString &box, const ClusterContext &context)
{
    return context.nodeByID.contains(box) ? QStringLiteral("§box:") + box : box;
}

ScopeMembers scopeMembers(const std::optional<QString> &scope, const ClusterContext &context)
{
    if (!scope)
        return context.topMembers;
    return context.membersOf.value(*scope);
}

bool isWithinSubgraph(const QString &id, const QString &subgraph, const ClusterContext &context)
{
    QString current = id;
    // The containment has no loops once the context is built; the bound only guards a hand-made one.
    for (qsizetype steps = 0; current != subgraph; ++steps) {
        if (steps > context.containerOf.size())
            return false;
        const auto it = context.containerOf.constFind(current);
        if (it == context.containerOf.constEnd())
            return false;
        current = *it;
    }
    return true;
}

QString representativeInScope(const QString &id, const std::optional<QString> &scope,
                              const ClusterContext &context)
{
    const auto found = context.ancestors.constFind(id);
    if (found == context.ancestors.constEnd())
        return id;
    const QList<QString> &around = *found;
    qsizetype count = around.size();
    if (scope) {
        const qsizetype at = around.indexOf(*scope);
        if (at >= 0)
            count = at;
    }
    for (qsizetype i = count - 1; i >= 0; --i)
        if (!context.unfolded.contains(around[i]))
            return around[i];
    return id;
}

ReducedScope reduceScope(const ClusterContext &context, const std::optional<QString> &scope,
                         Flowchart::Direction direction)
{
    ReducedScope out;
    out.chart.direction = direction;
    Collector collector{context, out, {}, {}, {}};
    collector.collect(scope, std::nullopt, 0);

    QSet<QString> placed;
    placed.reserve(collector.items.size());
    out.chart.nodes.reserve(collector.items.size() + out.boxes.size());
    for (const auto &id : collector.items) {
        const auto node = context.nodeByID.constFind(id);
        if (node == context.nodeByID.constEnd() || placed.contains(id))
            continue;
        placed.insert(id);
        out.chart.nodes.append(*node);
    }
    for (const auto &box : out.boxes)
        out.chart.nodes.append({boxNodeID(box, context), QString(), Flowchart::NodeShape::rectangle});

    // The walks below go by number: they run for every edge of the scope, and again on every pass
    // of the unfolding decision.
    const auto &edges = context.chart.edges;
    const ClusterIndex built = context.index.edgeFrom.size() == edges.size() ? ClusterIndex() : indexCluster(context);
    const ClusterIndex &index = context.index.edgeFrom.size() == edges.size() ? context.index : built;
    const qsizetype idCount = index.names.size();
    QList<bool> open(idCount, false);
    for (const auto &id : context.unfolded)
        if (const auto it = index.indexOf.constFind(id); it != index.indexOf.constEnd())
            open[*it] = true;
    QList<int> blockAt(idCount, -1);
    for (auto it = collector.blockIndex.cbegin(); it != collector.blockIndex.cend(); ++it)
        if (const auto at = index.indexOf.constFind(it.key()); at != index.indexOf.constEnd())
            blockAt[*at] = it.value();
    const int scopeIndex = scope ? index.indexOf.value(*scope, -2) : -1;
    auto blockOf = [&blockAt](int id) -> std::optional<int> {
        return blockAt[id] < 0 ? std::nullopt : std::optional<int>(blockAt[id]);
    };
    auto within = [&index](int id, int subgraph) { return withinByNumber(index, id, subgraph); };
    auto representative = [&](int id) { return representativeByNumber(index, id, scope.has_value(), scopeIndex, open); };
    QHash<ReducedKey, qsizetype> seen;
    const QList<qsizetype> styles = context.edgeStyle.size() == edges.size() ? context.edgeStyle : edgeStyles(edges);
    // Only edges whose lowest common subgraph is the scope or one of its blocks can live here.
    QList<qsizetype> candidates = scope ? context.edgesByLCA.value(*scope) : context.topEdges;
    for (const auto &block : out.blocks)
        candidates.append(context.edgesByLCA.value(block.id));
    std::sort(candidates.begin(), candidates.end());
    seen.reserve(candidates.size());
    out.chart.edges.reserve(out.chart.edges.size() + candidates.size());
    out.origins.reserve(candidates.size());
    for (qsizetype i : candidates) {
        if (i < 0 || i >= edges.size())
            continue;
        const auto &edge = edges[i];
        int owner = index.edgeLCA[i];
        for (qsizetype steps = 0; owner >= 0 && open[owner]; ++steps) {
            if (steps > index.containments) {
                owner = -1;
                break;
            }
            owner = index.parent[owner];
        }
        if (owner != scopeIndex)
            continue;
        const int fromIndex = index.edgeFrom[i];
        const int toIndex = index.edgeTo[i];
        const auto fromBlock = blockOf(fromIndex);
        const auto toBlock = blockOf(toIndex);
        // Numbers stand for ids one to one: equal numbers are equal ids.
        if (fromIndex == toIndex && fromBlock) {
            out.loops.append({*fromBlock, edge});
            continue;
        }
        if (open[toIndex] && within(fromIndex, toIndex))
            continue;
        if (open[fromIndex] && within(toIndex, fromIndex))
            continue;
        int fromRep = -1;
        int toRep = -1;
        auto mapEnd = [&](int end, const std::optional<int> &b, int &rep) {
            if (!b) {
                rep = representative(end);
                return index.names[rep];
            }
            const QString id = standInID(index.names[end]);
            if (!out.standIns.contains(id)) {
                out.standIns.insert(id);
                out.chart.nodes.append({id, QString(), Flowchart::NodeShape::rectangle});
                out.blocks[*b].items.append(id);
            }
            return id;
        };
        const QString from = mapEnd(fromIndex, fromBlock, fromRep);
        const QString to = mapEnd(toIndex, toBlock, toRep);
        if (fromIndex != toIndex && from == to)
            continue;
        Flowchart::Edge reduced = edge;
        reduced.from = from;
        reduced.to = to;
        if (fromBlock || toBlock) {
            out.clips.insert(out.chart.edges.size(), {fromBlock, toBlock});
            out.chart.edges.append(reduced);
            out.origins.append(QList<qsizetype>{i});
            continue;
        }
        const ReducedKey key{fromRep, toRep, styles[i]};
        if (const auto earlier = seen.constFind(key); earlier != seen.constEnd()) {
            out.origins[*earlier].append(i);
            continue;
        }
        seen.insert(key, out.chart.edges.size());
        out.chart.edges.append(reduced);
        out.origins.append(QList<qsizetype>{i});
    }
    return out;
}

namespace {

// What an edge is but for its ends.
struct EdgeStyle
{
    std::optional<QString> label;
    bool dashed = false;
    bool hasArrow = false;
    bool backArrow = false;
    Flowchart::Edge::Head head = Flowchart::Edge::Head::arrow;
    bool thick = false;
    bool invisible = false;
    qint64 length = 1;

    explicit EdgeStyle(const Flowchart::Edge &edge)
        : label(edge.label), dashed(edge.dashed), hasArrow(edge.hasArrow), backArrow(edge.backArrow),
          head(edge.head), thick(edge.thick), invisible(edge.invisible), length(edge.length)
    {
    }
    friend bool operator==(const EdgeStyle &, const EdgeStyle &) = default;
};

size_t qHash(const EdgeStyle &style, size_t seed = 0)
{
    return qHashMulti(seed, style.label.has_value(), style.label.value_or(QString()), style.dashed,
                      style.hasArrow, style.backArrow, int(style.head), style.thick, style.invisible,
                      style.length);
}

} // namespace

QList<qsizetype> edgeStyles(const QList<Flowchart::Edge> &edges)
{
    QHash<EdgeStyle, qsizetype> first;
    first.reserve(edges.size());
    QList<qsizetype> out;
    out.reserve(edges.size());
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const EdgeStyle style(edges[i]);
        const auto it = first.constFind(style);
        out.append(it == first.constEnd() ? first.insert(style, i).value() : *it);
    }
    return out;
}

bool subgraphHoldsNodes(const QString &id, const ClusterContext &context)
{
    QList<QString> pending{id};
    QSet<QString> visited;
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        if (visited.contains(current) || !context.subByID.contains(current))
            continue;
        visited.insert(current);
        const ScopeMembers members = scopeMembers(current, context);
        if (!members.nodeIDs.isEmpty())
            return true;
        pending.append(members.childIDs);
    }
    return false;
}

QList<int> stronglyConnectedComponents(int vertexCount, const QList<std::pair<int, int>> &arcs)
{
    const int n = std::max(vertexCount, 0);
    // Each vertex's successors in arc order, in one array: `first[v]` to `first[v + 1]`.
    std::vector<int> first(size_t(n) + 1, 0);
    for (const auto &[a, b] : arcs)
        if (a >= 0 && a < n && b >= 0 && b < n)
            ++first[size_t(a) + 1];
    for (int v = 0; v < n; ++v)
        first[size_t(v) + 1] += first[size_t(v)];
    std::vector<int> next(static_cast<size_t>(first[size_t(n)]));
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (const auto &[a, b] : arcs)
            if (a >= 0 && a < n && b >= 0 && b < n)
                next[size_t(fill[size_t(a)]++)] = b;
    }
    QList<int> index(n, -1), low(n, 0), component(n, -1);
    std::vector<char> onStack(size_t(n), 0);
    std::vector<int> stack;
    std::vector<std::pair<int, int>> work;
    int counter = 0;
    int components = 0;
    for (int root = 0; root < n; ++root) {
        if (index[root] >= 0)
            continue;
        work.push_back({root, first[size_t(root)]});
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[size_t(root)] = 1;
        while (!work.empty()) {
            auto &[v, k] = work.back();
            if (k < first[size_t(v) + 1]) {
                const int w = next[size_t(k++)];
                if (index[w] < 0) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[size_t(w)] = 1;
                    work.push_back({w, first[size_t(w)]});
                } else if (onStack[size_t(w)]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            const int done = v;
            work.pop_back();
            if (low[done] == index[done]) {
                int w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[size_t(w)] = 0;
                    component[w] = components;
                } while (w != done);
                ++components;
            }
            if (!work.empty())
                low[work.back().first] = std::min(low[work.back().first], low[done]);
        }
    }
    return component;
}

std::optional<QList<int>> shortestPath(int start, int target, int vertexCount, const std::vector<int> &from,
                                       const std::vector<int> &to)
{
    const size_t n = size_t(std::max(vertexCount, 0));
    if (start < 0 || target < 0 || size_t(start) >= n || size_t(target) >= n)
        return std::nullopt;
    // Each vertex's successors in edge order, in one array: `first[v]` to `first[v + 1]`.
    std::vector<int> first(n + 1, 0);
    for (int v : from)
        ++first[size_t(v) + 1];
    for (size_t v = 0; v < n; ++v)
        first[v + 1] += first[v];
    std::vector<int> next(from.size());
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (size_t i = 0; i < from.size(); ++i)
            next[size_t(fill[size_t(from[i])]++)] = to[i];
    }
    std::vector<int> previous(n, -1);
    std::vector<char> marked(n, 0);
    std::vector<int> queue{start};
    marked[size_t(start)] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int current = queue[head];
        if (current == target) {
            QList<int> path{current};
            while (path.last() != start)
                path.append(previous[size_t(path.last())]);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (int k = first[size_t(current)]; k < first[size_t(current) + 1]; ++k)
            if (const int w = next[size_t(k)]; !marked[size_t(w)]) {
                marked[size_t(w)] = 1;
                previous[size_t(w)] = current;
                queue.push_back(w);
            }
    }
    return std::nullopt;
}

std::optional<QList<QString>> shortestPath(const QString &start, const QString &target,
                                           const QList<Flowchart::Edge> &edges)
{
    QHash<QString, QList<QString>> next;
    for (const auto &edge : edges)
        next[edge.from].append(edge.to);
    QHash<QString, QString> previous;
    QSet<QString> marked{start};
    std::queue<QString> queue;
    queue.push(start);
    while (!queue.empty()) {
        const QString current = queue.front();
        queue.pop();
        if (current == target) {
            QList<QString> path{current};
            while (path.last() != start)
                path.append(previous.value(path.last()));
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const auto &w : next.value(current))
            if (!marked.contains(w)) {
                marked.insert(w);
                previous.insert(w, current);
                queue.push(w);
            }
    }
    return std::nullopt;
}

std::optional<ReducedScope> ScopeReductions::find(const std::optional<QString> &scope,
                                                  Flowchart::Direction direction) const
{
    std::optional<ReducedScope> out;
    if (!scope)
        out = top;
    else if (const auto it = subgraphs.constFind(*scope); it != subgraphs.constEnd())
        out = *it;
    if (out)
        out->chart.direction = direction;
    return out;
}

namespace {

// One pass of the unfolding decision: the scope's reduced chart as the back-edge search sees it,
// its ids numbered nodes first, then edge ends, each in order.
struct PassOutline
{
    int starts = 0;
    int vertices = 0;
    std::vector<int> from;
    std::vector<int> to;
    std::vector<char> joins;    // per reduced edge: one of the chart edges it stands for joins two components
    std::vector<int> boxAt;     // per vertex: its place in `boxes` when it is a closed subgraph, else -1
    QList<QString> boxes;
};

// The outline from a full reduction, numbering its ids by their text.
void outlineFromReduction(const ReducedScope &reduced, const QList<bool> &joinsComponents, PassOutline &out)
{
    QHash<QString, int> number;
    number.reserve(reduced.chart.nodes.size());
    int count = 0;
    auto numberOf = [&number, &count](const QString &id) {
        const qsizetype known = number.size();
        int &slot = number[id];
        if (number.size() != known)
            slot = count++;
        return slot;
    };
    for (const auto &node : reduced.chart.nodes)
        numberOf(node.id);
    out.starts = count;
    const auto &edges = reduced.chart.edges;
    out.from.assign(size_t(edges.size()), 0);
    out.to.assign(size_t(edges.size()), 0);
    out.joins.assign(size_t(edges.size()), 0);
    for (qsizetype i = 0; i < edges.size(); ++i) {
        out.from[size_t(i)] = numberOf(edges[i].from);
        out.to[size_t(i)] = numberOf(edges[i].to);
        for (qsizetype origin : reduced.origins.value(i))
            if (joinsComponents.value(origin))
                out.joins[size_t(i)] = 1;
    }
    out.vertices = count;
    out.boxes = reduced.boxes;
    out.boxAt.assign(size_t(count), -1);
    for (qsizetype b = reduced.boxes.size() - 1; b >= 0; --b)
        if (const auto it = number.constFind(reduced.boxes[b]); it != number.constEnd())
            out.boxAt[size_t(*it)] = int(b);
}

// The same outline made on the index's numbers, without writing the reduced chart: the decision
// asks for it again after every subgraph it opens. Ids are told apart by number, which matches
// telling them apart by text as long as no placeholder text can equal an id; the caller makes sure
// of that. Nothing when a closed subgraph shares its id with a node (its box gets a text of its own).
class NumberedPasses
{
public:
    NumberedPasses(const ClusterContext &context, const ClusterIndex &index, const QList<bool> &joinsComponents)
        : m_context(context), m_index(index), m_joins(joinsComponents)
    {
        const qsizetype n = index.names.size();
        m_isNode.assign(size_t(n), 0);
        for (qsizetype i = 0; i < n; ++i)
            m_isNode[size_t(i)] = context.nodeByID.contains(index.names[i]) ? 1 : 0;
        m_open.assign(size_t(n), 0);
        m_blockAt.assign(size_t(n), -1);
        m_visited.assign(size_t(n), 0);
        m_vertexOf.assign(size_t(2 * n), -1);
        m_standInSeen.assign(size_t(n), 0);
        // What each scope holds, by number; every member the containment gives is in the index.
        m_nodesOf.assign(size_t(n), {});
        m_childrenOf.assign(size_t(n), {});
        auto numbers = [this](const QList<QString> &ids, std::vector<int> &out) {
            out.reserve(size_t(ids.size()));
            for (const auto &id : ids) {
                const auto it = m_index.indexOf.constFind(id);
                if (it == m_index.indexOf.constEnd())
                    return false;
                out.push_back(*it);
            }
            return true;
        };
        m_usable = numbers(context.topMembers.nodeIDs, m_topNodes) && numbers(context.topMembers.childIDs, m_topChildren);
        for (auto it = context.membersOf.cbegin(); m_usable && it != context.membersOf.cend(); ++it) {
            const auto at = m_index.indexOf.constFind(it.key());
            m_usable = at != m_index.indexOf.constEnd() && numbers(it->nodeIDs, m_nodesOf[size_t(*at)])
                       && numbers(it->childIDs, m_childrenOf[size_t(*at)]);
        }
    }

    void open(const QString &id)
    {
        if (const auto it = m_index.indexOf.constFind(id); it != m_index.indexOf.constEnd())
            m_open[size_t(*it)] = 1;
    }

    bool outline(const std::optional<QString> &scope, PassOutline &out)
    {
        if (!m_usable)
            return false;
        const int idCount = int(m_index.names.size());
        const int scopeIndex = scope ? m_index.indexOf.value(*scope, -2) : -1;
        if (scopeIndex == -2)
            return false;
        collect(scopeIndex);

        std::fill(m_vertexOf.begin(), m_vertexOf.end(), -1);
        int count = 0;
        auto numberOf = [&](int key) {
            int &v = m_vertexOf[size_t(key)];
            if (v < 0)
                v = count++;
            return v;
        };
        for (int id : m_items)
            if (m_isNode[size_t(id)])
                numberOf(id);
        out.boxes.clear();
        for (int box : m_boxes) {
            // A box named like a node gets a text of its own, which numbers cannot tell.
            if (m_isNode[size_t(box)])
                return false;
            out.boxes.append(m_index.names[box]);
            numberOf(box);
        }

        const auto &index = m_index;
        const auto &isOpen = m_open;
        auto within = [&index](int id, int subgraph) { return withinByNumber(index, id, subgraph); };
        auto representative = [&](int id) {
            return representativeByNumber(index, id, scope.has_value(), scopeIndex, isOpen);
        };

        // The scope's and its blocks' edges, each list already in edge order.
        m_candidates.clear();
        auto addEdges = [this](const QList<qsizetype> &edges) {
            const size_t before = m_candidates.size();
            m_candidates.insert(m_candidates.end(), edges.cbegin(), edges.cend());
            std::inplace_merge(m_candidates.begin(), m_candidates.begin() + qsizetype(before), m_candidates.end());
        };
        addEdges(scope ? m_context.edgesByLCA.value(*scope) : m_context.topEdges);
        for (int block : m_blocks)
            addEdges(m_context.edgesByLCA.value(m_index.names[block]));
        if (!std::is_sorted(m_candidates.cbegin(), m_candidates.cend()))
            std::sort(m_candidates.begin(), m_candidates.end());
        const auto &edges = m_context.chart.edges;
        const QList<qsizetype> &styles = m_context.edgeStyle;
        m_seen.reset(m_candidates.size());
        m_fromKey.clear();
        m_toKey.clear();
        out.joins.clear();
        m_standIns.clear();
        for (qsizetype i : m_candidates) {
            if (i < 0 || i >= edges.size())
                continue;
            int owner = index.edgeLCA[i];
            for (qsizetype steps = 0; owner >= 0 && isOpen[size_t(owner)]; ++steps) {
                if (steps > index.containments) {
                    owner = -1;
                    break;
                }
                owner = index.parent[owner];
            }
            if (owner != scopeIndex)
                continue;
            const int fromIndex = index.edgeFrom[i];
            const int toIndex = index.edgeTo[i];
            const bool fromBlock = m_blockAt[size_t(fromIndex)] >= 0;
            const bool toBlock = m_blockAt[size_t(toIndex)] >= 0;
            if (fromIndex == toIndex && fromBlock)
                continue;
            if (isOpen[size_t(toIndex)] && within(fromIndex, toIndex))
                continue;
            if (isOpen[size_t(fromIndex)] && within(toIndex, fromIndex))
                continue;
            auto keyOf = [&](int end, bool block) {
                if (!block)
                    return representative(end);
                if (!m_standInSeen[size_t(end)]) {
                    m_standInSeen[size_t(end)] = 1;
                    m_standIns.push_back(end);
                }
                return idCount + end;
            };
            const int fromKey = keyOf(fromIndex, fromBlock);
            const int toKey = keyOf(toIndex, toBlock);
            if (fromIndex != toIndex && fromKey == toKey)
                continue;
            const char joins = m_joins[i] ? 1 : 0;
            if (!fromBlock && !toBlock) {
                const int earlier = m_seen.findOrAdd({fromKey, toKey, styles[i]}, int(m_fromKey.size()));
                if (earlier >= 0) {
                    out.joins[size_t(earlier)] |= joins;
                    continue;
                }
            }
            m_fromKey.push_back(fromKey);
            m_toKey.push_back(toKey);
            out.joins.push_back(joins);
        }
        for (int end : m_standIns) {
            m_standInSeen[size_t(end)] = 0;
            numberOf(idCount + end);
        }
        out.starts = count;
        const size_t edgeCount = m_fromKey.size();
        out.from.resize(edgeCount);
        out.to.resize(edgeCount);
        for (size_t e = 0; e < edgeCount; ++e) {
            out.from[e] = numberOf(m_fromKey[e]);
            out.to[e] = numberOf(m_toKey[e]);
        }
        out.vertices = count;
        out.boxAt.assign(size_t(count), -1);
        for (qsizetype b = qsizetype(m_boxes.size()) - 1; b >= 0; --b)
            out.boxAt[size_t(m_vertexOf[size_t(m_boxes[size_t(b)])])] = int(b);
        return true;
    }

private:
    // As the text collector: the scope's nodes, then each opened child's in turn (depth first),
    // closed children as boxes.
    void collect(int scopeIndex)
    {
        for (int id : m_touched) {
            m_visited[size_t(id)] = 0;
            m_blockAt[size_t(id)] = -1;
        }
        m_touched.clear();
        m_items.clear();
        m_boxes.clear();
        m_blocks.clear();
        struct Frame
        {
            int scope;
            size_t next;
        };
        std::vector<Frame> stack;
        auto enter = [&](int scope) {
            if (scope >= 0) {
                if (m_visited[size_t(scope)])
                    return false;
                m_visited[size_t(scope)] = 1;
                m_touched.push_back(scope);
            }
            const auto &nodes = scope >= 0 ? m_nodesOf[size_t(scope)] : m_topNodes;
            m_items.insert(m_items.end(), nodes.cbegin(), nodes.cend());
            stack.push_back({scope, 0});
            return true;
        };
        enter(scopeIndex);
        while (!stack.empty()) {
            Frame &frame = stack.back();
            const auto &children = frame.scope >= 0 ? m_childrenOf[size_t(frame.scope)] : m_topChildren;
            if (frame.next == children.size()) {
                stack.pop_back();
                continue;
            }
            const int child = children[frame.next++];
            if (!m_open[size_t(child)]) {
                m_boxes.push_back(child);
                continue;
            }
            if (m_blockAt[size_t(child)] >= 0 || m_visited[size_t(child)])
                continue;
            m_blockAt[size_t(child)] = int(m_blocks.size());
            m_touched.push_back(child);
            m_blocks.push_back(child);
            enter(child);
        }
    }

    // Reduced edges by their ends and style, on one reused table.
    class SeenEdges
    {
    public:
        void reset(size_t expected)
        {
            size_t capacity = 16;
            while (capacity < 2 * expected)
                capacity *= 2;
            if (m_slots.size() != capacity)
                m_slots.assign(capacity, Slot());
            else
                for (size_t at : m_used)
                    m_slots[at] = Slot();
            m_used.clear();
        }
        // The value kept for the key, or -1 after keeping `value` for it.
        int findOrAdd(const ReducedKey &key, int value)
        {
            const size_t mask = m_slots.size() - 1;
            size_t at = (size_t(quint32(key.from)) * 0x9E3779B1u ^ size_t(quint32(key.to)) * 0x85EBCA77u
                         ^ size_t(key.style) * 0xC2B2AE3Du) & mask;
            for (;; at = (at + 1) & mask) {
                Slot &slot = m_slots[at];
                if (slot.value < 0) {
                    slot = {key, value};
                    m_used.push_back(at);
                    return -1;
                }
                if (slot.key == key)
                    return slot.value;
            }
        }

    private:
        struct Slot
        {
            ReducedKey key;
            int value = -1;
        };
        std::vector<Slot> m_slots;
        std::vector<size_t> m_used;
    };

    const ClusterContext &m_context;
    const ClusterIndex &m_index;
    const QList<bool> &m_joins;
    bool m_usable = false;
    std::vector<char> m_isNode;
    std::vector<char> m_open;
    std::vector<char> m_visited;
    std::vector<int> m_blockAt;
    std::vector<int> m_touched;
    std::vector<std::vector<int>> m_nodesOf;
    std::vector<std::vector<int>> m_childrenOf;
    std::vector<int> m_topNodes;
    std::vector<int> m_topChildren;
    std::vector<int> m_items;
    std::vector<int> m_boxes;
    std::vector<int> m_blocks;
    std::vector<qsizetype> m_candidates;
    std::vector<int> m_vertexOf;
    std::vector<char> m_standInSeen;
    std::vector<int> m_standIns;
    std::vector<int> m_fromKey;
    std::vector<int> m_toKey;
    SeenEdges m_seen;
};

} // namespace

QSet<QString> chooseUnfoldedSubgraphs(const ClusterContext &context, ScopeReductions *kept)
{
    const auto &chartEdges = context.chart.edges;
    const bool indexed = context.index.edgeFrom.size() == chartEdges.size()
                         && context.edgeStyle.size() == chartEdges.size();
    // Whether each chart edge joins two components, asked on every pass. Components do not
    // depend on how the ids are numbered.
    QList<bool> joinsComponents;
    joinsComponents.reserve(chartEdges.size());
    if (indexed) {
        QList<std::pair<int, int>> arcs;
        arcs.reserve(chartEdges.size());
        for (qsizetype i = 0; i < chartEdges.size(); ++i)
            arcs.append({context.index.edgeFrom[i], context.index.edgeTo[i]});
        const QList<int> component = stronglyConnectedComponents(int(context.index.names.size()), arcs);
        for (const auto &[a, b] : arcs)
            joinsComponents.append(component[a] != component[b]);
    } else {
        QHash<QString, int> vertex;
        QList<std::pair<int, int>> arcs;
        auto vertexOf = [&vertex](const QString &id) {
            const auto it = vertex.constFind(id);
            if (it != vertex.constEnd())
                return *it;
            const int v = int(vertex.size());
            vertex.insert(id, v);
            return v;
        };
        for (const auto &edge : chartEdges) {
            const int a = vertexOf(edge.from);
            const int b = vertexOf(edge.to);
            arcs.append({a, b});
        }
        const QList<int> component = stronglyConnectedComponents(int(vertex.size()), arcs);
        for (const auto &[a, b] : arcs)
            joinsComponents.append(component[a] != component[b]);
    }

    // Numbers stand for texts only while no id could be taken for a placeholder.
    bool numbered = indexed;
    for (qsizetype i = 0; numbered && i < context.index.names.size(); ++i)
        if (context.index.names[i].startsWith(QChar(0x00A7)))
            numbered = false;
    std::optional<NumberedPasses> passes;
    if (numbered)
        passes.emplace(context, context.index, joinsComponents);

    ClusterContext working = context;
    working.unfolded.clear();
    QList<std::optional<QString>> work{std::nullopt};
    QSet<QString> queued;
    QHash<QString, bool> holdsNodes; // does not change as subgraphs open
    PassOutline pass;
    // Cheap bounds that settle a scope without a pass: nothing opens in a scope without
    // subgraphs, and no cycle needs explaining where no edge at or below the scope joins two
    // components (its reduced edges stand only for those).
    std::vector<char> joinsBelow;
    bool anyJoins = false;
    if (indexed) {
        const auto &index = context.index;
        joinsBelow.assign(size_t(index.names.size()), 0);
        for (qsizetype i = 0; i < chartEdges.size(); ++i) {
            if (!joinsComponents[i])
                continue;
            anyJoins = true;
            int at = index.edgeLCA[i];
            for (qsizetype steps = 0; at >= 0 && !joinsBelow[size_t(at)] && steps <= index.containments; ++steps) {
                joinsBelow[size_t(at)] = 1;
                at = index.parent[at];
            }
        }
    }
    auto settled = [&](const std::optional<QString> &scope) {
        if ((scope ? context.membersOf.value(*scope).childIDs : context.topMembers.childIDs).isEmpty())
            return true;
        if (!indexed)
            return false;
        if (!scope)
            return !anyJoins;
        const int at = context.index.indexOf.value(*scope, -1);
        return at >= 0 && !joinsBelow[size_t(at)];
    };
    for (qsizetype w = 0; w < work.size(); ++w) {
        const auto scope = work[w];
        for (bool done = settled(scope); !done;) {
            done = true;
            if (!passes || !passes->outline(scope, pass))
                outlineFromReduction(reduceScope(working, scope, context.chart.direction), joinsComponents, pass);
            const QList<bool> back =
                pass.starts == 0 ? QList<bool>() : findBackEdges(pass.starts, pass.vertices, pass.from, pass.to);
            std::optional<qsizetype> offending;
            for (qsizetype k = 0; k < back.size(); ++k)
                if (back[k] && pass.joins[size_t(k)]) {
                    offending = k;
                    break;
                }
            if (!offending)
                break;
            const auto path = shortestPath(pass.to[size_t(*offending)], pass.from[size_t(*offending)],
                                           pass.vertices, pass.from, pass.to);
            if (!path)
                break;
            // Only the ids on the path are asked whether they are boxes that can be opened.
            auto candidate = [&](int v) {
                const int at = pass.boxAt[size_t(v)];
                if (at < 0)
                    return false;
                const QString &id = pass.boxes[at];
                if (!context.subByID.contains(id) || working.unfolded.contains(id))
                    return false;
                const auto known = holdsNodes.constFind(id);
                if (known != holdsNodes.constEnd())
                    return *known;
                const bool holds = subgraphHoldsNodes(id, working);
                holdsNodes.insert(id, holds);
                return holds;
            };
            const auto box = std::find_if(path->cbegin(), path->cend(), candidate);
            if (box == path->cend())
                break;
            const QString opened = pass.boxes[pass.boxAt[size_t(*box)]];
            working.unfolded.insert(opened);
            if (passes)
                passes->open(opened);
            done = false;
        }
        ReducedScope reduced = reduceScope(working, scope, context.chart.direction);
        for (const auto &box : reduced.boxes)
            if (!queued.contains(box)) {
                queued.insert(box);
                work.append(box);
            }
        // Later passes open only subgraphs inside this scope's boxes, which leaves this reduction
        // as it is.
        if (kept) {
            if (scope)
                kept->subgraphs.insert(*scope, std::move(reduced));
            else
                kept->top = std::move(reduced);
        }
    }
    if (kept)
        kept->unfolded = working.unfolded;
    return working.unfolded;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
