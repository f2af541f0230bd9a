#include "ZuvedovIdovev/layout/cyclebreaking.h"

#include <QtCore/QHash>

#include <algorithm>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

QList<bool> findBackEdges(int starts, int vertexCount, const std::vector<int> &from, const std::vector<int> &to)
{
    const size_t n = size_t(std::max(vertexCount, 0));
    QList<bool> back(qsizetype(from.size()), false);
    // Each vertex's edges in list order, in one array: `first[v]` to `first[v + 1]`.
    std::vector<int> first(n + 1, 0);
    for (int v : from)
        ++first[size_t(v) + 1];
    for (size_t v = 0; v < n; ++v)
        first[v + 1] += first[v];
    std::vector<int> out(from.size());
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (size_t i = 0; i < from.size(); ++i)
            out[size_t(fill[size_t(from[i])]++)] = int(i);
    }

    // 0 unvisited, 1 on the search path, 2 finished. The stack holds (node, next edge slot), so
    // a long path cannot exhaust the call stack.
    std::vector<char> state(n, 0);
    std::vector<std::pair<int, size_t>> stack;
    for (int start = 0; start < starts && start < vertexCount; ++start) {
        if (state[size_t(start)] != 0)
            continue;
        state[size_t(start)] = 1;
        stack.push_back({start, size_t(first[size_t(start)])});
        while (!stack.empty()) {
            auto &[node, slot] = stack.back();
            if (slot == size_t(first[size_t(node) + 1])) {
                state[size_t(node)] = 2;
                stack.pop_back();
                continue;
            }
            const int e = out[slot++];
            const int target = to[size_t(e)];
            if (state[size_t(target)] == 1) {
                back[e] = true;
            } else if (state[size_t(target)] == 0) {
                state[size_t(target)] = 1;
                stack.push_back({target, size_t(first[size_t(target)])});
            }
        }
    }
    return back;
}

QSet<qsizetype> findBackEdges(const QList<QString> &nodes, const QList<IdPair> &edges)
{
    QSet<qsizetype> back;
    if (nodes.isEmpty())
        return back;

    // Ids to dense numbers so the search runs on plain vectors.
    QHash<QString, int> number;
    auto idOf = [&number](const QString &id) {
        const qsizetype known = number.size();
        int &slot = number[id];
        if (number.size() != known)
            slot = int(known);
        return slot;
    };
    for (const auto &id : nodes)
        idOf(id);
    const int starts = int(number.size());
    std::vector<int> from(edges.size()), to(edges.size());
    for (qsizetype i = 0; i < edges.size(); ++i) {
        from[i] = idOf(edges[i].first);
        to[i] = idOf(edges[i].second);
    }
    const QList<bool> flags = findBackEdges(starts, int(number.size()), from, to);
    for (qsizetype i = 0; i < flags.size(); ++i)
        if (flags[i])
            back.insert(i);
    return back;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
