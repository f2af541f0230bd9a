#include "ZuvedovIdovev/layout/coordinateassignment.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

constexpr double noShift = std::numeric_limits<double>::max();

// Nodes by dense number; the passes run on vectors. Ids occurring in several layers keep the
// place of their last occurrence, as the maps keyed by id would.
struct Graph
{
    std::vector<std::vector<int>> layers;  // dense numbers per layer
    std::vector<double> width;
    std::vector<char> dummy;
    std::vector<std::vector<int>> upper;
    std::vector<std::vector<int>> lower;
    std::vector<int> layerOf;
    std::vector<int> positionOf;
    size_t count = 0;
};

struct PairSet
{
    std::vector<std::vector<int>> partners;  // symmetric; small lists
    void insert(int a, int b)
    {
        if (!contains(a, b)) {
            partners[size_t(a)].push_back(b);
            partners[size_t(b)].push_back(a);
        }
    }
    bool contains(int a, int b) const
    {
        const auto &list = partners[size_t(a)];
        return std::find(list.begin(), list.end(), b) != list.end();
    }
};

struct Frame
{
    int v;
    int w;
    bool waiting;  // the left neighbour's block has just been placed
};

// Working arrays shared by the four candidates, so each takes no fresh heap room.
struct Scratch
{
    std::vector<int> root, align, pos, ns, layerIndex, sink;
    std::vector<char> placed;
    std::vector<double> shift, x;
    std::vector<Frame> stack;
};

// One candidate on transformed layers `order` with neighbour lists `neighbours`.
std::vector<double> candidate(const Graph &g, const std::vector<std::vector<int>> &order,
                              const std::vector<std::vector<int>> &neighbours,
                              const PairSet &conflicts, double gap, Scratch &scratch)
{
    const size_t n = g.count;
    auto &root = scratch.root;
    auto &align = scratch.align;
    auto &pos = scratch.pos;
    root.resize(n);
    align.resize(n);
    pos.assign(n, 0);
    for (size_t v = 0; v < n; ++v)
        root[v] = align[v] = int(v);
    for (const auto &layer : order)
        for (size_t i = 0; i < layer.size(); ++i)
            pos[size_t(layer[i])] = int(i);

    // Vertical alignment to the median neighbours.
    auto &ns = scratch.ns;
    for (const auto &layer : order) {
        int r = -1;
        for (int v : layer) {
            // A stable insertion sort in reused room: neighbour lists are short, and a library
            // stable sort takes a buffer from the heap for each.
            ns.assign(neighbours[size_t(v)].begin(), neighbours[size_t(v)].end());
            for (size_t i = 1; i < ns.size(); ++i) {
                const int moving = ns[i];
                size_t j = i;
                for (; j > 0 && pos[size_t(moving)] < pos[size_t(ns[j - 1])]; --j)
                    ns[j] = ns[j - 1];
                ns[j] = moving;
            }
            const int d = int(ns.size());
            if (d == 0)
                continue;
            for (int m = (d - 1) / 2; m <= d / 2; ++m) {
                if (align[size_t(v)] != v)
                    continue;
                const int u = ns[size_t(m)];
                if (!conflicts.contains(u, v) && r < pos[size_t(u)]) {
                    align[size_t(u)] = v;
                    root[size_t(v)] = root[size_t(u)];
                    align[size_t(v)] = root[size_t(v)];
                    r = pos[size_t(u)];
                }
            }
        }
    }

    // Horizontal compaction; block placement with an explicit stack of (block, member, stage).
    auto &layerIndex = scratch.layerIndex;
    layerIndex.assign(n, 0);
    for (size_t li = 0; li < order.size(); ++li)
        for (int v : order[li])
            layerIndex[size_t(v)] = int(li);
    auto &sink = scratch.sink;
    auto &shift = scratch.shift;
    auto &x = scratch.x;
    auto &placed = scratch.placed;
    sink.resize(n);
    shift.assign(n, noShift);
    x.assign(n, 0);
    placed.assign(n, 0);
    for (size_t v = 0; v < n; ++v)
        sink[v] = int(v);

    auto &stack = scratch.stack;
    stack.clear();
    auto placeBlock = [&](int start) {
        if (placed[size_t(start)])
            return;
        placed[size_t(start)] = 1;
        x[size_t(start)] = 0;
        stack.push_back({start, start, false});
        while (!stack.empty()) {
            Frame &f = stack.back();
            const int v = f.v;
            const int w = f.w;
            if (!f.waiting && pos[size_t(w)] > 0) {
                const int p = order[size_t(layerIndex[size_t(w)])][size_t(pos[size_t(w)] - 1)];
                const int u = root[size_t(p)];
                f.waiting = true;
                if (!placed[size_t(u)]) {
                    placed[size_t(u)] = 1;
                    x[size_t(u)] = 0;
                    stack.push_back({u, u, false});
                    continue;
                }
            }
            if (f.waiting) {
                const int p = order[size_t(layerIndex[size_t(w)])][size_t(pos[size_t(w)] - 1)];
                const int u = root[size_t(p)];
                if (sink[size_t(v)] == v)
                    sink[size_t(v)] = sink[size_t(u)];
                const double delta = g.width[size_t(p)] / 2 + g.width[size_t(w)] / 2 + gap;
                if (sink[size_t(v)] != sink[size_t(u)]) {
                    const size_t s = size_t(sink[size_t(u)]);
                    shift[s] = std::min(shift[s], x[size_t(v)] - x[size_t(u)] - delta);
                } else {
                    x[size_t(v)] = std::max(x[size_t(v)], x[size_t(u)] + delta);
                }
            }
            const int next = align[size_t(w)];
            if (next == v) {
                stack.pop_back();
            } else {
                f.w = next;
                f.waiting = false;
            }
        }
    };
    for (const auto &layer : order)
        for (int v : layer)
            if (root[size_t(v)] == v)
                placeBlock(v);

    std::vector<double> result(n, 0);
    for (const auto &layer : order)
        for (int v : layer) {
            const int r = root[size_t(v)];
            result[size_t(v)] = x[size_t(r)];
            const double s = shift[size_t(sink[size_t(r)])];
            if (s < noShift)
                result[size_t(v)] += s;
        }
    return result;
}

} // namespace

QHash<QString, double> assignCoordinates(const Layers &layers, const QList<IdPair> &edges,
                                         const QHash<QString, double> &widths,
                                         const QSet<QString> &dummies, double gap)
{
    Graph g;
    QHash<QString, int> number;
    QList<QString> names;
    {
        qsizetype idCount = 0;
        for (const auto &layer : layers)
            idCount += layer.size();
        number.reserve(idCount);
        names.reserve(idCount);
    }
    // Numbered in one walk that also writes the transformed layers. An id listed twice stands
    // at its last place only; the transformed layers keep every occurrence, as the maps keyed
    // by id see them.
    g.layers.resize(size_t(layers.size()));
    for (qsizetype li = 0; li < layers.size(); ++li) {
        auto &row = g.layers[size_t(li)];
        row.reserve(size_t(layers[li].size()));
        for (const auto &id : layers[li]) {
            const qsizetype known = number.size();
            int &slot = number[id];
            if (number.size() != known) {
                slot = int(names.size());
                names.append(id);
            }
            row.push_back(slot);
        }
    }
    g.count = size_t(names.size());
    if (g.count == 0)
        return {};
    const size_t n = g.count;
    g.width.resize(n);
    g.dummy.resize(n);
    g.upper.resize(n);
    g.lower.resize(n);
    g.layerOf.assign(n, 0);
    g.positionOf.assign(n, 0);
    for (size_t v = 0; v < n; ++v) {
        g.width[v] = widths.value(names[qsizetype(v)], 0);
        g.dummy[v] = dummies.contains(names[qsizetype(v)]);
    }
    for (size_t li = 0; li < g.layers.size(); ++li)
        for (size_t i = 0; i < g.layers[li].size(); ++i) {
            const int v = g.layers[li][i];
            g.layerOf[size_t(v)] = int(li);
            g.positionOf[size_t(v)] = int(i);
        }

    for (const auto &[from, to] : edges) {
        const auto f = number.constFind(from);
        const auto t = number.constFind(to);
        if (f == number.constEnd() || t == number.constEnd())
            continue;
        if (g.layerOf[size_t(*f)] == g.layerOf[size_t(*t)])
            continue;
        const bool fromAbove = g.layerOf[size_t(*f)] < g.layerOf[size_t(*t)];
        const int up = fromAbove ? *f : *t;
        const int down = fromAbove ? *t : *f;
        auto &lowerList = g.lower[size_t(up)];
        if (std::find(lowerList.begin(), lowerList.end(), down) == lowerList.end())
            lowerList.push_back(down);
        auto &upperList = g.upper[size_t(down)];
        if (std::find(upperList.begin(), upperList.end(), up) == upperList.end())
            upperList.push_back(up);
    }

    // Inner segments (between dummies) win over the segments they cross.
    PairSet conflicts;
    conflicts.partners.resize(n);
    const bool anyDummy = !dummies.isEmpty();
    for (size_t i = 0; i + 1 < g.layers.size(); ++i) {
        const auto &top = g.layers[i];
        const auto &next = g.layers[i + 1];
        int k0 = 0;
        size_t scan = 0;
        for (size_t l1 = 0; l1 < next.size(); ++l1) {
            const int v = next[l1];
            int inner = -1;
            if (anyDummy && g.dummy[size_t(v)])
                for (int u : g.upper[size_t(v)])
                    if (g.dummy[size_t(u)]) {
                        inner = u;
                        break;
                    }
            if (l1 + 1 == next.size() || inner >= 0) {
                const int k1 = inner >= 0 ? g.positionOf[size_t(inner)] : int(top.size()) - 1;
                if (l1 >= scan) {
                    for (size_t l = scan; l <= l1; ++l) {
                        const int w = next[l];
                        for (int u : g.upper[size_t(w)]) {
                            const int k = g.positionOf[size_t(u)];
                            if (k < k0 || k > k1)
                                conflicts.insert(u, w);
                        }
                    }
                    scan = l1 + 1;
                }
                k0 = k1;
            }
        }
    }

    auto reversedLayers = [](std::vector<std::vector<int>> ls, bool flipOrder, bool flipEach) {
        if (flipOrder)
            std::reverse(ls.begin(), ls.end());
        if (flipEach)
            for (auto &l : ls)
                std::reverse(l.begin(), l.end());
        return ls;
    };
    std::array<std::vector<double>, 4> c;
    Scratch scratch;
    c[0] = candidate(g, g.layers, g.upper, conflicts, gap, scratch);
    c[1] = candidate(g, reversedLayers(g.layers, false, true), g.upper, conflicts, gap, scratch);
    c[2] = candidate(g, reversedLayers(g.layers, true, false), g.lower, conflicts, gap, scratch);
    c[3] = candidate(g, reversedLayers(g.layers, true, true), g.lower, conflicts, gap, scratch);
    for (double &value : c[1])
        value = -value;
    for (double &value : c[3])
        value = -value;

    // Only nodes of the layers count; every node is in them.
    auto span = [&g](const std::vector<double> &xs) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -std::numeric_limits<double>::infinity();
        for (size_t v = 0; v < g.count; ++v) {
            lo = std::min(lo, xs[v] - g.width[v] / 2);
            hi = std::max(hi, xs[v] + g.width[v] / 2);
        }
        return hi - lo;
    };
    size_t chosen = 0;
    for (size_t k = 1; k < 4; ++k)
        if (span(c[chosen]) > span(c[k]))
            chosen = k;
    const auto [minIt, maxIt] = std::minmax_element(c[chosen].begin(), c[chosen].end());
    const double minB = *minIt;
    const double maxB = *maxIt;
    for (size_t k = 0; k < 4; ++k) {
        const auto [lo, hi] = std::minmax_element(c[k].begin(), c[k].end());
        const double delta = (k == 0 || k == 2) ? minB - *lo : maxB - *hi;
        if (delta != 0)
            for (double &value : c[k])
                value += delta;
    }

    std::vector<double> balanced(n);
    for (size_t v = 0; v < n; ++v) {
        std::array<double, 4> values{c[0][v], c[1][v], c[2][v], c[3][v]};
        std::sort(values.begin(), values.end());
        balanced[v] = (values[1] + values[2]) / 2;
    }
    // The per-node middle of four candidates can bring neighbours closer than the gap, and the
    // single-sink compaction itself can overlap blocks of different classes. Where that happens
    // the right neighbour moves just far enough; separated layers are left as they are.
    for (const auto &layer : g.layers)
        for (size_t i = 1; i < layer.size(); ++i) {
            const size_t left = size_t(layer[i - 1]);
            const size_t right = size_t(layer[i]);
            if (left == right)
                continue;
            const double need = g.width[left] / 2 + g.width[right] / 2 + gap;
            if (balanced[right] - balanced[left] < need)
                balanced[right] = balanced[left] + need;
        }

    QHash<QString, double> result;
    result.reserve(qsizetype(n));
    for (size_t v = 0; v < n; ++v)
        result.insert(names[qsizetype(v)], balanced[v]);
    return result;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
