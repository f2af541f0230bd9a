#include "ZuvedovIdovev/layout/layerordering.h"

#include <algorithm>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

QHash<QString, int> layerPositions(const Layers &layers)
{
    QHash<QString, int> positions;
    for (const auto &layer : layers)
        for (qsizetype i = 0; i < layer.size(); ++i)
            positions.insert(layer[i], int(i));
    return positions;
}

double barycenter(const QString &node, const QHash<QString, QList<QString>> &predecessors,
                  const QHash<QString, int> &positions)
{
    long long sum = 0;
    long long count = 0;
    for (const auto &p : predecessors.value(node)) {
        const auto it = positions.constFind(p);
        if (it == positions.constEnd())
            continue;
        sum += *it;
        ++count;
    }
    if (count > 0)
        return double(sum) / double(count);
    return double(positions.value(node, 0));
}

Layers orderLayers(Layers layers, const QList<IdPair> &edges, int iterations)
{
    layers.removeIf([](const QList<QString> &layer) { return layer.isEmpty(); });
    // Dense numbers for ids: the sweeps then read arrays instead of hashed strings.
    QHash<QString, int> number;
    {
        // Room for every id up front: growing the table as ids come costs more than numbering.
        qsizetype idCount = edges.size();
        for (const auto &layer : layers)
            idCount += layer.size();
        number.reserve(idCount);
    }
    // One lookup per id: a new id is known by the table growing.
    auto numberOf = [&number](const QString &id) {
        const qsizetype known = number.size();
        int &slot = number[id];
        if (number.size() != known)
            slot = int(known);
        return slot;
    };
    std::vector<std::vector<int>> rows;
    qsizetype total = 0;
    for (const auto &layer : layers) {
        std::vector<int> row;
        for (const auto &id : layer)
            row.push_back(numberOf(id));
        total += layer.size();
        rows.push_back(std::move(row));
    }
    std::vector<std::pair<int, int>> pairs;
    for (const auto &[from, to] : edges)
        pairs.push_back({numberOf(from), numberOf(to)});
    const size_t n = size_t(number.size());
    std::vector<std::vector<int>> predecessors(n);
    for (const auto &[from, to] : pairs)
        predecessors[size_t(to)].push_back(from);
    std::vector<int> position(n, -1);
    auto recordAll = [&] {
        std::fill(position.begin(), position.end(), -1);
        for (const auto &row : rows)
            for (size_t i = 0; i < row.size(); ++i)
                position[size_t(row[i])] = int(i);
    };
    recordAll();
    // With every id in one layer only, re-reading the sorted layer equals recomputing them all.
    qsizetype placed = 0;
    for (int p : position)
        placed += p >= 0 ? 1 : 0;
    const bool idsUnique = placed == total;
    auto centre = [&](int id) {
        long long sum = 0;
        long long count = 0;
        for (int p : predecessors[size_t(id)]) {
            if (position[size_t(p)] < 0)
                continue;
            sum += position[size_t(p)];
            ++count;
        }
        if (count > 0)
            return double(sum) / double(count);
        return double(std::max(position[size_t(id)], 0));
    };

    for (int round = 0; round < iterations; ++round) {
        for (size_t k = 1; k < rows.size(); ++k) {
            // Keys are taken once per sort from the positions before it; the order equals
            // recomputing them in every comparison.
            struct Keyed
            {
                double center;
                int position;
                int id;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(rows[k].size());
            for (int id : rows[k])
                keyed.push_back({centre(id), std::max(position[size_t(id)], 0), id});
            std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
                return a.center < b.center || (a.center == b.center && a.position < b.position);
            });
            for (size_t i = 0; i < keyed.size(); ++i)
                rows[k][i] = keyed[i].id;
            if (idsUnique) {
                for (size_t i = 0; i < rows[k].size(); ++i)
                    position[size_t(rows[k][i])] = int(i);
            } else {
                recordAll();
            }
        }
    }
    QList<QString> ids(static_cast<qsizetype>(n));
    for (auto it = number.constBegin(); it != number.constEnd(); ++it)
        ids[*it] = it.key();
    for (size_t k = 0; k < rows.size(); ++k)
        for (size_t i = 0; i < rows[k].size(); ++i)
            layers[qsizetype(k)][qsizetype(i)] = ids[rows[k][i]];
    return layers;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
