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
    QHash<QString, QList<QString>> predecessors;
    for (const auto &[from, to] : edges)
        predecessors[to].append(from);
    auto positions = layerPositions(layers);
    qsizetype total = 0;
    for (const auto &layer : layers)
        total += layer.size();
    // With every id in one layer only, re-reading the sorted layer equals recomputing them all.
    const bool idsUnique = positions.size() == total;

    for (int round = 0; round < iterations; ++round) {
        for (qsizetype k = 1; k < layers.size(); ++k) {
            // Keys are taken once per sort from the positions before it; the order equals
            // recomputing them in every comparison.
            struct Keyed
            {
                double center;
                int position;
                QString id;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(size_t(layers[k].size()));
            for (const auto &id : layers[k])
                keyed.push_back({barycenter(id, predecessors, positions), positions.value(id, 0), id});
            std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
                return a.center < b.center || (a.center == b.center && a.position < b.position);
            });
            for (size_t i = 0; i < keyed.size(); ++i)
                layers[k][qsizetype(i)] = keyed[i].id;
            if (idsUnique) {
                for (qsizetype i = 0; i < layers[k].size(); ++i)
                    positions.insert(layers[k][i], int(i));
            } else {
                positions = layerPositions(layers);
            }
        }
    }
    return layers;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
