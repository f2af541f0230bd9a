#include "ZuvedovIdovev/layout/cyclebreaking.h"

#include <QtCore/QHash>

#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

QSet<qsizetype> findBackEdges(const QList<QString> &nodes, const QList<IdPair> &edges)
{
    QSet<qsizetype> back;
    if (nodes.isEmpty())
        return back;

    // Ids to dense numbers so the search runs on plain vectors.
    QHash<QString, int> number;
    auto idOf = [&number](const QString &id) {
        auto it = number.constFind(id);
        if (it != number.constEnd())
            return *it;
        const int n = int(number.size());
        number.insert(id, n);
        return n;
    };
    for (const auto &id : nodes)
        idOf(id);
    std::vector<int> from(edges.size()), to(edges.size());
    for (qsizetype i = 0; i < edges.size(); ++i) {
        from[i] = idOf(edges[i].first);
        to[i] = idOf(edges[i].second);
    }
    std::vector<std::vector<int>> out(number.size());
    for (qsizetype i = 0; i < edges.size(); ++i)
        out[from[i]].push_back(int(i));

    // 0 unvisited, 1 on the search path, 2 finished. The stack holds (node, next edge slot), so
    // a long path cannot exhaust the call stack.
    std::vector<char> state(number.size(), 0);
    std::vector<std::pair<int, size_t>> stack;
    for (const auto &id : nodes) {
        const int start = number.value(id);
        if (state[start] != 0)
            continue;
        state[start] = 1;
        stack.push_back({start, 0});
        while (!stack.empty()) {
            auto &[node, slot] = stack.back();
            if (slot == out[node].size()) {
                state[node] = 2;
                stack.pop_back();
                continue;
            }
            const int e = out[node][slot++];
            const int target = to[e];
            if (state[target] == 1) {
                back.insert(e);
            } else if (state[target] == 0) {
                state[target] = 1;
                stack.push_back({target, 0});
            }
        }
    }
    return back;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
