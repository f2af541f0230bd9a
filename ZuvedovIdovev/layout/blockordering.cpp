#include "ZuvedovIdovev/layout/blockordering.h"

#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QSet>
#include <QtCore/QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// The parent of a block when it names another block in the list.
std::optional<int> parentOf(const QList<FlowBlock> &blocks, int block)
{
    const auto p = blocks[block].parent;
    if (!p || *p < 0 || *p >= blocks.size())
        return std::nullopt;
    return p;
}

// The block and its enclosing blocks, innermost first; a parent chain that loops ends at the
// first repeat.
template<typename Chain>
void fillEnclosing(const QList<FlowBlock> &blocks, int block, Chain &out)
{
    // Chains are short: repeats are looked for in the chain itself, and in a set only once a
    // chain grows long.
    constexpr qsizetype shortChain = 16;
    QSet<int> seen;
    std::optional<int> current = block;
    while (current) {
        const bool repeated = out.size() <= shortChain ? out.contains(*current) : seen.contains(*current);
        if (repeated)
            break;
        out.append(*current);
        if (out.size() == shortChain + 1) {
            for (int b : out)
                seen.insert(b);
        } else if (out.size() > shortChain + 1) {
            seen.insert(*current);
        }
        current = parentOf(blocks, *current);
    }
}

QList<int> enclosing(const QList<FlowBlock> &blocks, int block)
{
    QList<int> out;
    fillEnclosing(blocks, block, out);
    return out;
}

// The group a block is drawn in: its parent's, or the top when its parent chain loops back to it
// (such blocks would otherwise hang in each other and never be drawn).
std::optional<int> groupParent(const QList<FlowBlock> &blocks, int block)
{
    const auto parent = parentOf(blocks, block);
    if (parent && enclosing(blocks, *parent).contains(block))
        return std::nullopt;
    return parent;
}

struct Entry
{
    bool isBlock = false;
    int item = 0;  // the id's number
    int block = 0;
    // Sort keys, looked up once per entry rather than on every comparison.
    double key = 0;
    int tie = 0;
};

// The sweeps work on dense numbers for ids (layer members, edge ends and block markers), read
// from arrays instead of hashed strings; only the finished layers turn back into ids.
struct Ordering
{
    const BlockTable &table;
    QHash<QString, int> number;
    QList<QString> ids;
    std::vector<std::vector<int>> predecessors;
    std::vector<int> positions;  // -1: no position recorded
    std::vector<char> marker;
    std::vector<int> blockOfId;  // -1: in no block of the table
    // Per block, the numbers of its leading and trailing markers from the first layer of its span.
    std::vector<std::vector<int>> markerNumbers;
    QList<double> blockValues;
    // Per block, as enclosing() and groupParent() give them; the blocks never change here.
    QList<QList<int>> around;
    QList<std::optional<int>> groupOf;

    // One lookup per id: a new id is known by the table growing.
    int numberOf(const QString &id)
    {
        const qsizetype known = number.size();
        int &slot = number[id];
        if (number.size() == known)
            return slot;
        slot = int(ids.size());
        ids.append(id);
        return slot;
    }

    void index(const QList<std::vector<int>> &layers, const QList<IdPair> &edges)
    {
        const int blockCount = int(table.blocks.size());
        for (int b = 0; b < blockCount; ++b) {
            around.append(enclosing(table.blocks, b));
            groupOf.append(groupParent(table.blocks, b));
        }
        std::vector<std::pair<int, int>> pairs;
        pairs.reserve(size_t(edges.size()));
        for (const auto &[from, to] : edges)
            pairs.push_back({numberOf(from), numberOf(to)});
        markerNumbers.resize(size_t(blockCount));
        for (int b = 0; b < blockCount; ++b)
            if (const auto span = table.spans.value(b))
                for (int L = span->first; L <= span->second; ++L)
                    for (bool leading : {true, false})
                        markerNumbers[size_t(b)].push_back(numberOf(table.marker(b, L, leading)));
        const size_t n = size_t(ids.size());
        predecessors.resize(n);
        for (const auto &[from, to] : pairs)
            predecessors[size_t(to)].push_back(from);
        positions.assign(n, -1);
        marker.resize(n);
        blockOfId.resize(n);
        for (size_t i = 0; i < n; ++i) {
            marker[i] = table.markers.contains(ids[qsizetype(i)]) ? 1 : 0;
            const auto it = table.blockOfNode.constFind(ids[qsizetype(i)]);
            blockOfId[i] = it == table.blockOfNode.constEnd() || *it < 0 || *it >= blockCount ? -1 : *it;
        }
        for (const auto &layer : layers)
            recordPositions(layer);
    }

    void recordPositions(const std::vector<int> &layer)
    {
        for (size_t i = 0; i < layer.size(); ++i)
            positions[size_t(layer[i])] = int(i);
    }

    int markerOf(int block, int layer, bool leading) const
    {
        const auto span = table.spans.value(block);
        return markerNumbers[size_t(block)][size_t(2 * (layer - span->first) + (leading ? 0 : 1))];
    }

    double barycenter(int id) const
    {
        long long sum = 0;
        long long count = 0;
        for (int p : predecessors[size_t(id)]) {
            if (positions[size_t(p)] < 0)
                continue;
            sum += positions[size_t(p)];
            ++count;
        }
        if (count > 0)
            return double(sum) / double(count);
        return double(std::max(positions[size_t(id)], 0));
    }

    void computeBlockValues(const QList<std::vector<int>> &layers)
    {
        QList<double> sums(table.blocks.size(), 0.0);
        QList<int> counts(table.blocks.size(), 0);
        for (const auto &layer : layers)
            for (int id : layer) {
                if (marker[size_t(id)] || blockOfId[size_t(id)] < 0)
                    continue;
                const double b = barycenter(id);
                for (int e : around[blockOfId[size_t(id)]]) {
                    sums[e] += b;
                    counts[e] += 1;
                }
            }
        blockValues = QList<double>(table.blocks.size(), 0.0);
        for (qsizetype i = 0; i < sums.size(); ++i)
            if (counts[i] > 0)
                blockValues[i] = sums[i] / counts[i];
    }

    std::vector<int> orderLayer(const std::vector<int> &layer, int L, bool useBarycenter) const
    {
        std::map<int, std::vector<Entry>> groups;
        std::vector<double> sums(size_t(table.blocks.size()), 0.0);
        std::vector<int> counts(size_t(table.blocks.size()), 0);
        for (int id : layer) {
            if (marker[size_t(id)])
                continue;
            const int block = blockOfId[size_t(id)];
            const double key = useBarycenter ? barycenter(id) : double(std::max(positions[size_t(id)], 0));
            groups[block].push_back({false, id, 0, key, std::max(positions[size_t(id)], 0)});
            if (block >= 0)
                for (int e : around[block]) {
                    sums[size_t(e)] += key;
                    counts[size_t(e)] += 1;
                }
        }
        for (int b = 0; b < table.blocks.size(); ++b) {
            const auto span = table.spans.value(b);
            if (span && span->first <= L && L <= span->second)
                groups[groupOf[b].value_or(-1)].push_back({true, 0, b, 0, 0});
        }
        std::vector<std::pair<double, int>> blockKeys(size_t(table.blocks.size()), {0.0, 0});
        std::vector<int> blocks;
        for (const auto &[group, entries] : groups) {
            blocks.clear();
            for (const auto &entry : entries)
                if (entry.isBlock)
                    blocks.push_back(entry.block);
            std::stable_sort(blocks.begin(), blocks.end(), [this](int a, int b) {
                return blockValues[a] < blockValues[b] || (blockValues[a] == blockValues[b] && a < b);
            });
            double running = -std::numeric_limits<double>::infinity();
            for (size_t k = 0; k < blocks.size(); ++k) {
                const int b = blocks[k];
                const double own = counts[size_t(b)] > 0 ? sums[size_t(b)] / counts[size_t(b)] : blockValues[b];
                running = std::max(running, own);
                blockKeys[size_t(b)] = {running, int(k)};
            }
        }
        std::vector<int> out;
        out.reserve(layer.size());
        std::vector<char> emitted(size_t(table.blocks.size()), 0);
        std::function<void(int)> flatten = [&](int group) {
            const auto it = groups.find(group);
            if (it == groups.end())
                return;
            std::vector<Entry> entries = it->second;
            for (auto &e : entries)
                if (e.isBlock) {
                    e.key = blockKeys[size_t(e.block)].first;
                    e.tie = blockKeys[size_t(e.block)].second;
                }
            std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
                if (a.key != b.key || std::isnan(a.key) || std::isnan(b.key))
                    return a.key < b.key;
                if (a.isBlock != b.isBlock)
                    return !a.isBlock;
                return a.tie < b.tie;
            });
            for (const auto &entry : entries) {
                if (!entry.isBlock) {
                    out.push_back(entry.item);
                    continue;
                }
                // A block reached twice (a parent chain that loops) is drawn once.
                if (emitted[size_t(entry.block)])
                    continue;
                emitted[size_t(entry.block)] = 1;
                out.push_back(markerOf(entry.block, L, true));
                flatten(entry.block);
                out.push_back(markerOf(entry.block, L, false));
            }
        };
        flatten(-1);
        return out;
    }
};

} // namespace

QString blockMarkerID(int block, int layer, bool leading)
{
    // Written into one buffer: this runs for every block and layer, and each number made on its
    // own costs an allocation.
    char16_t buffer[32];
    qsizetype n = 0;
    buffer[n++] = u'\u00a7';
    buffer[n++] = u'b';
    buffer[n++] = leading ? u'l' : u'r';
    auto put = [&buffer, &n](int v) {
        char16_t digits[12];
        int k = 0;
        unsigned rest = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do {
            digits[k++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (v < 0)
            buffer[n++] = u'-';
        while (k > 0)
            buffer[n++] = digits[--k];
    };
    put(block);
    buffer[n++] = u'.';
    put(layer);
    return QString(reinterpret_cast<const QChar *>(buffer), n);
}

BlockTable makeBlockTable(const QList<FlowBlock> &blocks, const QHash<QString, int> &layerOf)
{
    BlockTable table;
    table.blocks = blocks;
    const int n = int(blocks.size());
    table.spans = QList<std::optional<std::pair<int, int>>>(n);
    table.depths = QList<int>(n, 0);
    for (int b = 0; b < n; ++b)
        table.depths[b] = int(enclosing(blocks, b).size()) - 1;
    auto widen = [](std::optional<std::pair<int, int>> &span, int first, int last) {
        if (!span)
            span = std::pair{first, last};
        else
            span = std::pair{std::min(span->first, first), std::max(span->second, last)};
    };
    for (int b = 0; b < n; ++b)
        for (const auto &item : blocks[b].items) {
            table.blockOfNode.insert(item, b);
            const auto layer = layerOf.constFind(item);
            if (layer != layerOf.constEnd())
                widen(table.spans[b], *layer, *layer);
        }
    QList<int> deepestFirst;
    for (int b = 0; b < n; ++b)
        deepestFirst.append(b);
    std::stable_sort(deepestFirst.begin(), deepestFirst.end(),
                     [&table](int a, int b) { return table.depths[a] > table.depths[b]; });
    for (int b : deepestFirst) {
        const auto parent = parentOf(blocks, b);
        if (table.spans[b] && parent && *parent != b)
            widen(table.spans[*parent], table.spans[b]->first, table.spans[b]->second);
    }
    table.markerIDs.resize(n);
    for (int b = 0; b < n; ++b)
        if (const auto span = table.spans[b]) {
            auto &ids = table.markerIDs[b];
            ids.reserve(2 * (span->second - span->first + 1));
            for (int L = span->first; L <= span->second; ++L)
                for (bool leading : {true, false}) {
                    ids.append(blockMarkerID(b, L, leading));
                    table.markers.insert(ids.last(), {b, leading});
                }
        }
    return table;
}

QString BlockTable::marker(int block, int layer, bool leading) const
{
    if (block >= 0 && block < markerIDs.size() && block < spans.size() && spans[block]) {
        const qsizetype at = 2 * qsizetype(layer - spans[block]->first) + (leading ? 0 : 1);
        if (at >= 0 && at < markerIDs[block].size())
            return markerIDs[block][at];
    }
    return blockMarkerID(block, layer, leading);
}

std::optional<int> commonBlock(std::optional<int> a, std::optional<int> b, const QList<FlowBlock> &blocks)
{
    if (!a || !b || *a < 0 || *a >= blocks.size() || *b < 0 || *b >= blocks.size())
        return std::nullopt;
    // Asked for every edge between blocks: the chains stay on the stack.
    QVarLengthArray<int, 16> aroundA;
    QVarLengthArray<int, 16> aroundB;
    fillEnclosing(blocks, *a, aroundA);
    fillEnclosing(blocks, *b, aroundB);
    for (int block : aroundA)
        if (aroundB.contains(block))
            return block;
    return std::nullopt;
}

Layers orderLayers(Layers layers, const QList<IdPair> &edges, const BlockTable &table, int sweeps)
{
    layers.removeIf([](const QList<QString> &layer) { return layer.isEmpty(); });
    Ordering o{table, {}, {}, {}, {}, {}, {}, {}, QList<double>(table.blocks.size(), 0.0), {}, {}};
    QList<std::vector<int>> rows;
    rows.reserve(layers.size());
    // Room for every id up front: growing the table as ids come costs more than numbering them.
    qsizetype idCount = edges.size();
    for (const auto &layer : layers)
        idCount += layer.size();
    o.number.reserve(idCount);
    for (const auto &layer : layers) {
        std::vector<int> &row = rows.emplaceBack();
        row.reserve(size_t(layer.size()));
        for (const auto &id : layer)
            row.push_back(o.numberOf(id));
    }
    o.index(rows, edges);
    o.computeBlockValues(rows);
    for (int L = 0; L < rows.size(); ++L)
        rows[L] = o.orderLayer(rows[L], L, false);
    for (const auto &row : rows)
        o.recordPositions(row);
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        o.computeBlockValues(rows);
        for (int L = 0; L < rows.size(); ++L) {
            rows[L] = o.orderLayer(rows[L], L, L > 0);
            o.recordPositions(rows[L]);
        }
    }
    for (qsizetype L = 0; L < rows.size(); ++L) {
        QList<QString> layer;
        layer.reserve(qsizetype(rows[L].size()));
        for (int id : rows[L])
            layer.append(o.ids[id]);
        layers[L] = std::move(layer);
    }
    return layers;
}

QString sideKey(const QString &id, const QHash<QString, std::pair<int, bool>> &markers)
{
    const auto it = markers.constFind(id);
    if (it == markers.constEnd())
        return id;
    return (it->second ? QStringLiteral("§sidel") : QStringLiteral("§sider")) + QString::number(it->first);
}

void addSeparation(const QString &first, const QString &second, SeparationGraph &graph, double distance)
{
    graph.successors[first].append({second, distance});
    graph.incoming[second] += 1;
}

void separateLayerNodes(QHash<QString, double> &coordinates, const Layers &layers,
                        const QHash<QString, double> &extents,
                        const QList<std::optional<std::pair<int, int>>> &spans,
                        const QHash<QString, std::pair<int, bool>> &markers,
                        const QList<double> &minimumSideDistances, double gap,
                        const QList<std::tuple<QString, QString, double>> &extraSeparations)
{
    // Keys are numbered in the order first met; the walks then read arrays. A block side's key
    // is named once per side rather than once per marker.
    QHash<QString, int> keyNumber;
    QList<QString> keyNames;
    {
        qsizetype idCount = 0;
        for (const auto &layer : layers)
            idCount += layer.size();
        keyNumber.reserve(idCount);
    }
    QHash<std::pair<int, bool>, int> sideNumber;
    auto numberOfKey = [&](const QString &key) {
        const auto it = keyNumber.constFind(key);
        if (it != keyNumber.constEnd())
            return *it;
        const int n = int(keyNames.size());
        keyNumber.insert(key, n);
        keyNames.append(key);
        return n;
    };
    auto keyOf = [&](const QString &id, std::optional<bool> &leading) {
        const auto it = markers.constFind(id);
        if (it == markers.constEnd()) {
            leading.reset();
            return numberOfKey(id);
        }
        leading = it->second;
        const auto known = sideNumber.constFind(*it);
        if (known != sideNumber.constEnd())
            return *known;
        const int n = numberOfKey(sideKey(id, markers));
        sideNumber.insert(*it, n);
        return n;
    };
    struct Item
    {
        int key;
        double extent;
    };
    std::vector<std::vector<Item>> layerItems(size_t(layers.size()));
    std::vector<double> value;
    std::vector<char> valued;
    QList<int> keys;  // keys with a value, in the order first met
    for (qsizetype L = 0; L < layers.size(); ++L) {
        auto &items = layerItems[size_t(L)];
        items.reserve(size_t(layers[L].size()));
        for (const QString &id : layers[L]) {
            std::optional<bool> leading;
            const int key = keyOf(id, leading);
            items.push_back({key, extents.value(id, 0)});
            if (size_t(key) >= value.size()) {
                value.resize(size_t(key) + 1, 0.0);
                valued.resize(size_t(key) + 1, 0);
            }
            const double c = coordinates.value(id, 0);
            if (!valued[size_t(key)]) {
                valued[size_t(key)] = 1;
                value[size_t(key)] = c;
                keys.append(key);
                continue;
            }
            if (leading)
                value[size_t(key)] = *leading ? std::min(value[size_t(key)], c) : std::max(value[size_t(key)], c);
        }
    }
    auto hasValue = [&](const QString &key) {
        const auto it = keyNumber.constFind(key);
        return it != keyNumber.constEnd() && size_t(*it) < valued.size() && valued[size_t(*it)] ? *it : -1;
    };
    std::vector<std::vector<std::pair<int, double>>> successors(value.size());
    std::vector<int> incoming(value.size(), 0);
    auto separate = [&](int first, int second, double distance) {
        successors[size_t(first)].push_back({second, distance});
        incoming[size_t(second)] += 1;
    };
    for (const auto &items : layerItems)
        for (size_t i = 0; i + 1 < items.size(); ++i)
            separate(items[i].key, items[i + 1].key, items[i].extent / 2 + items[i + 1].extent / 2 + gap);
    for (int b = 0; b < spans.size(); ++b) {
        if (!spans[b])
            continue;
        const int leading = hasValue(QStringLiteral("§sidel") + QString::number(b));
        const int trailing = hasValue(QStringLiteral("§sider") + QString::number(b));
        if (leading >= 0 && trailing >= 0)
            separate(leading, trailing, minimumSideDistances.value(b, 0));
    }
    for (const auto &[a, b, d] : extraSeparations) {
        const int ka = hasValue(sideKey(a, markers));
        const int kb = hasValue(sideKey(b, markers));
        if (ka >= 0 && kb >= 0)
            separate(ka, kb, d);
    }
    QList<int> work;
    for (int key : keys)
        if (incoming[size_t(key)] == 0)
            work.append(key);
    for (qsizetype i = 0; i < work.size(); ++i) {
        const int key = work[i];
        const double base = value[size_t(key)];
        for (const auto &[next, d] : successors[size_t(key)]) {
            value[size_t(next)] = std::max(value[size_t(next)], base + d);
            if (--incoming[size_t(next)] == 0)
                work.append(next);
        }
    }
    if (work.size() < keys.size())
        return; // the constraints form a cycle
    for (qsizetype L = 0; L < layers.size(); ++L)
        for (qsizetype k = 0; k < layers[L].size(); ++k)
            coordinates.insert(layers[L][k], value[size_t(layerItems[size_t(L)][size_t(k)].key)]);
}

std::pair<QList<BlockLoopRun>, QList<double>> makeLoopRuns(const QList<std::pair<int, Flowchart::Edge>> &loops,
                                                           int blockCount, bool horizontal,
                                                           const TextMeasure &measure)
{
    const int n = std::max(blockCount, 0);
    QList<double> next(n, 4.0);
    QList<double> extent(n, 0.0);
    QList<BlockLoopRun> runs;
    for (const auto &[block, edge] : loops) {
        if (block < 0 || block >= n)
            continue; // names no block of this scope
        std::optional<QSizeF> caption;
        if (edge.label && !edge.label->isEmpty() && !edge.invisible)
            caption = measure(*edge.label, 10.5);
        const double thickness = caption ? (horizontal ? caption->width() + 28 : 42.0) : 28.0;
        BlockLoopRun run;
        run.block = block;
        run.near = next[block];
        run.far = run.near + std::max(thickness, 16.0);
        next[block] = run.far + 8;
        extent[block] = run.far + 4;
        run.beside = caption ? (horizontal ? caption->height() / 2 : caption->width() / 2) : 0.0;
        run.reach = std::max(run.beside + 8, 20.0);
        run.caption = caption;
        runs.append(run);
    }
    return {runs, extent};
}

double titleBandHeight() { return 22 * effectiveTextScale(); }

QList<std::pair<double, double>> blockFlowPadding(const BlockTable &table, const Layers &layers,
                                                  const QHash<QString, QSizeF> &sizes, bool horizontal,
                                                  QList<double> &gaps, double &leading, double padding,
                                                  double &trailing, const TextMeasure &measure,
                                                  const QList<double> &minimumExtents)
{
    const int layerCount = int(layers.size());
    QList<double> depth(layerCount, 0.0);
    for (int k = 0; k < layerCount; ++k)
        for (const auto &id : layers[k]) {
            const QSizeF s = sizes.value(id);
            depth[k] = std::max(depth[k], horizontal ? s.width() : s.height());
        }
    QList<double> pre(layerCount, 0.0), post(layerCount, 0.0);
    const double head0 = padding + (horizontal ? 12 : titleBandHeight());
    const double tail0 = padding + 12;
    const int blockCount = int(table.blocks.size());
    QList<std::pair<double, double>> room(blockCount, {0.0, 0.0});
    QList<int> order;
    for (int b = 0; b < blockCount; ++b)
        order.append(b);
    std::stable_sort(order.begin(), order.end(), [&table](int a, int b) {
        const int da = table.depths.value(a), db = table.depths.value(b);
        return da != db ? da > db : a > b;
    });
    auto gapAt = [&gaps](int k) { return k < gaps.size() ? gaps[k] : (gaps.isEmpty() ? 0.0 : gaps.last()); };
    for (int b : order) {
        const auto span = table.spans.value(b);
        if (!span || span->first < 0 || span->second >= layerCount || span->first > span->second)
            continue;
        const auto [f, l] = *span;
        double childHead = 0;
        double childTail = 0;
        for (int c = 0; c < blockCount; ++c) {
            if (c == b || parentOf(table.blocks, c) != b)
                continue;
            const auto childSpan = table.spans.value(c);
            if (!childSpan)
                continue;
            if (childSpan->first == f)
                childHead = std::max(childHead, room[c].first);
            if (childSpan->second == l)
                childTail = std::max(childTail, room[c].second);
        }
        double head = head0 + childHead;
        double tail = tail0 + childTail;
        double need = horizontal ? measure(table.blocks[b].label, 12).width() + 16 : 0.0;
        if (b < minimumExtents.size())
            need = std::max(need, minimumExtents[b]);
        if (need > 0) {
            double have = head + tail;
            for (int k = f; k <= l; ++k)
                have += depth[k];
            for (int k = f; k < l; ++k)
                have += gapAt(k) + post[k] + pre[k + 1];
            if (need - have > 0) {
                head += (need - have) / 2;
                tail += (need - have) / 2;
            }
        }
        room[b] = {head, tail};
        pre[f] = std::max(pre[f], head);
        post[l] = std::max(post[l], tail);
    }
    for (int k = 0; k + 1 < layerCount; ++k) {
        while (gaps.size() <= k)
            gaps.append(gaps.isEmpty() ? 0.0 : gaps.last());
        gaps[k] += post[k] + pre[k + 1];
    }
    if (layerCount > 0) {
        leading += pre[0];
        trailing += post[layerCount - 1];
    }
    return room;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
