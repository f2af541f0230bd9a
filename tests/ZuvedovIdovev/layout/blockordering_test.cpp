#include "ZuvedovIdovev/layout/blockordering.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

QList<QString> withoutMarkers(const QList<QString> &layer)
{
    QList<QString> out;
    for (const auto &id : layer)
        if (!id.startsWith(u'§'))
            out.append(id);
    return out;
}

} // namespace

TEST(BlockOrdering, TableSpansMarkersAndCommonBlocks)
{
    const QList<FlowBlock> blocks{{"outer", "Outer", std::nullopt, {"a"}},
                                  {"inner", "Inner", 0, {"b", "c"}},
                                  {"other", "Other", std::nullopt, {"d"}}};
    const QHash<QString, int> layerOf{{"a", 2}, {"b", 3}, {"c", 5}, {"d", 1}};
    const auto table = makeBlockTable(blocks, layerOf);
    EXPECT_EQ(table.depths, (QList<int>{0, 1, 0}));
    EXPECT_EQ(table.spans[0], (std::pair{2, 5})) << "covers nested content";
    EXPECT_EQ(table.spans[1], (std::pair{3, 5}));
    EXPECT_EQ(table.blockOfNode.value("c"), 1);
    EXPECT_EQ(blockMarkerID(3, 5, true), QStringLiteral("§bl3.5"));
    EXPECT_EQ(table.markers.value(QStringLiteral("§br1.4")), (std::pair{1, false}));
    EXPECT_EQ(commonBlock(1, 0, blocks), 0);
    EXPECT_EQ(commonBlock(0, 2, blocks), std::nullopt);
    EXPECT_EQ(commonBlock(std::nullopt, 0, blocks), std::nullopt);
    EXPECT_FALSE(makeBlockTable({{"empty", "", std::nullopt, {"zz"}}}, layerOf).spans[0]);
    // The table's marker ids are the spelled ones on every layer, inside its spans or not, and
    // for blocks it does not have; each id inside a span is one of its markers.
    for (int b = -1; b <= 3; ++b)
        for (int layer = 0; layer <= 7; ++layer)
            for (bool leading : {true, false}) {
                const QString id = table.marker(b, layer, leading);
                EXPECT_EQ(id, blockMarkerID(b, layer, leading)) << b << " " << layer;
                const bool inSpan = b >= 0 && b < 3 && table.spans[b] && layer >= table.spans[b]->first
                                    && layer <= table.spans[b]->second;
                const std::pair<int, bool> expected = inSpan ? std::pair{b, leading} : std::pair{-1, false};
                EXPECT_EQ(table.markers.value(id, {-1, false}), expected) << b << " " << layer;
            }
}

// Marker ids name the side, block and layer in decimal, negative and extreme numbers included.
TEST(BlockOrdering, MarkerIdsSpellTheirNumbers)
{
    const int cases[] = {0, 7, 10, 99, 100, 123456, -1, -42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (int block : cases)
        for (int layer : cases)
            for (bool leading : {true, false})
                EXPECT_EQ(blockMarkerID(block, layer, leading),
                          (leading ? QStringLiteral("\u00a7bl") : QStringLiteral("\u00a7br")) + QString::number(block) + u'.' + QString::number(layer));
}

TEST(BlockOrdering, WithoutBlocksSortsByPredecessors)
{
    const Layers layers{{"A", "B"}, {}, {"D", "C", "E"}};
    const auto ordered = orderLayers(layers, {{"A", "C"}, {"B", "D"}}, makeBlockTable({}, {}), 2);
    EXPECT_EQ(ordered, (Layers{{"A", "B"}, {"C", "D", "E"}}));
}

TEST(BlockOrdering, BlocksStayTogetherAndNest)
{
    // Block 0 spans layers 0 to 2 with nodes on 0 and 2 only; block 1 nests in it.
    const QList<FlowBlock> blocks{{"p", "", std::nullopt, {"a", "c"}}, {"q", "", 0, {"b"}}};
    const Layers layers{{"x", "a"}, {"b", "y"}, {"c", "z"}};
    const QHash<QString, int> layerOf{{"x", 0}, {"a", 0}, {"b", 1}, {"y", 1}, {"c", 2}, {"z", 2}};
    const auto table = makeBlockTable(blocks, layerOf);
    const auto ordered = orderLayers(layers, {{"x", "y"}, {"a", "b"}, {"b", "c"}, {"y", "z"}}, table, 2);
    ASSERT_EQ(ordered.size(), 3);
    // Layer 1: block 1 inside block 0's markers.
    const auto &middle = ordered[1];
    const auto at = [&middle](const QString &id) { return middle.indexOf(id); };
    EXPECT_LT(at("§bl0.1"), at("§bl1.1"));
    EXPECT_LT(at("§bl1.1"), at("b"));
    EXPECT_LT(at("b"), at("§br1.1"));
    EXPECT_LT(at("§br1.1"), at("§br0.1"));
    for (int L = 0; L < 3; ++L) {
        const auto &layer = ordered[L];
        const auto lead = layer.indexOf(blockMarkerID(0, L, true));
        const auto trail = layer.indexOf(blockMarkerID(0, L, false));
        ASSERT_GE(lead, 0);
        ASSERT_GT(trail, lead);
        for (const QString &id : {QStringLiteral("a"), QStringLiteral("c")}) {
            if (layer.contains(id)) {
                EXPECT_GT(layer.indexOf(id), lead);
                EXPECT_LT(layer.indexOf(id), trail);
            }
        }
        for (const QString &id : {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}) {
            if (layer.contains(id)) {
                EXPECT_TRUE(layer.indexOf(id) < lead || layer.indexOf(id) > trail) << id.toStdString();
            }
        }
    }
}

TEST(BlockOrdering, SiblingOrderFollowsBlockValuesAndLoopsLoseNothing)
{
    // B (index 1) has the smaller value overall, so it stands before A on every shared layer.
    const QList<FlowBlock> blocks{{"A", "", std::nullopt, {"a1", "a2"}}, {"B", "", std::nullopt, {"b1", "b2"}}};
    const Layers layers{{"s", "t"}, {"a1", "b1"}, {"a2", "b2"}};
    const QHash<QString, int> layerOf{{"s", 0}, {"t", 0}, {"a1", 1}, {"b1", 1}, {"a2", 2}, {"b2", 2}};
    const auto ordered = orderLayers(layers, {{"t", "a1"}, {"s", "b1"}, {"t", "a2"}, {"b1", "b2"}},
                                     makeBlockTable(blocks, layerOf), 2);
    EXPECT_EQ(withoutMarkers(ordered[1]), (QList<QString>{"b1", "a1"}));
    EXPECT_EQ(withoutMarkers(ordered[2]), (QList<QString>{"b2", "a2"}));
    // Blocks whose parents loop (and parents naming no block) still draw every node.
    QRandomGenerator random(202);
    for (int round = 0; round < 20; ++round) {
        QList<FlowBlock> looped;
        for (int b = 0; b < 5; ++b)
            looped.append({QStringLiteral("g%1").arg(b), {}, std::optional<int>(int(random.bounded(7)) - 1), {}});
        Layers rows(4);
        QHash<QString, int> layer;
        QList<IdPair> edges;
        for (int i = 0; i < 20; ++i) {
            const QString id = QStringLiteral("n%1").arg(i);
            const int L = int(random.bounded(4));
            rows[L].append(id);
            layer.insert(id, L);
            if (random.bounded(3) != 0)
                looped[random.bounded(5)].items.append(id);
            if (i > 0)
                edges.append({QStringLiteral("n%1").arg(random.bounded(i)), id});
        }
        const auto result = orderLayers(rows, edges, makeBlockTable(looped, layer), 2);
        QList<QString> before, after;
        for (const auto &row : rows)
            before.append(row);
        for (const auto &row : result)
            after.append(withoutMarkers(row));
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << round;
    }
}

TEST(BlockSeparation, NeighboursGapAndStraightBlockSides)
{
    QHash<QString, double> c{{"a", 0}, {"b", 10}};
    const QHash<QString, double> extents{{"a", 40}, {"b", 60}};
    separateLayerNodes(c, {{"a", "b"}}, extents, {}, {}, {}, 26, {});
    EXPECT_DOUBLE_EQ(c.value("a"), 0);
    EXPECT_DOUBLE_EQ(c.value("b"), 76);
    QHash<QString, double> far{{"a", 0}, {"b", 100}};
    separateLayerNodes(far, {{"a", "b"}}, extents, {}, {}, {}, 26, {});
    EXPECT_DOUBLE_EQ(far.value("b"), 100);

    // A block on two layers: its sides start at the outermost markers and stay straight.
    const QList<FlowBlock> blocks{{"g", "", std::nullopt, {"m", "n"}}};
    const auto table = makeBlockTable(blocks, {{"m", 0}, {"n", 1}});
    const Layers layers{{"§bl0.0", "m", "§br0.0"}, {"§bl0.1", "n", "§br0.1", "z"}};
    QHash<QString, double> coords{{"§bl0.0", 10}, {"m", 30}, {"§br0.0", 50},
                                  {"§bl0.1", 4}, {"n", 40}, {"§br0.1", 80}, {"z", 90}};
    const QHash<QString, double> sizes{{"m", 20}, {"n", 20}, {"z", 10}};
    separateLayerNodes(coords, layers, sizes, table.spans, table.markers, {0}, 5, {});
    EXPECT_DOUBLE_EQ(coords.value("§bl0.0"), 4);
    EXPECT_DOUBLE_EQ(coords.value("§bl0.1"), 4);
    EXPECT_DOUBLE_EQ(coords.value("§br0.0"), 80);
    EXPECT_DOUBLE_EQ(coords.value("§br0.1"), 80);
    EXPECT_DOUBLE_EQ(coords.value("z"), 90);
    // A wide title pushes the trailing side and what follows it on every layer of the span.
    separateLayerNodes(coords, layers, sizes, table.spans, table.markers, {200}, 5, {});
    EXPECT_DOUBLE_EQ(coords.value("§br0.0"), 204);
    EXPECT_DOUBLE_EQ(coords.value("§br0.1"), 204);
    EXPECT_DOUBLE_EQ(coords.value("z"), 204 + 5 + 5);
    EXPECT_EQ(sideKey("§br0.1", table.markers), QStringLiteral("§sider0"));
    EXPECT_EQ(sideKey("m", table.markers), QStringLiteral("m"));
}

TEST(BlockSeparation, CyclesChangeNothing)
{
    QHash<QString, double> c{{"a", 0}, {"b", 10}};
    const QHash<QString, double> before = c;
    separateLayerNodes(c, {{"a", "b"}}, {}, {}, {}, {}, 26, {{"b", "a", 5}});
    EXPECT_EQ(c, before);
    // Extra separations naming identifiers outside every layer are ignored.
    separateLayerNodes(c, {{"a", "b"}}, {}, {}, {}, {}, 26, {{"b", "ghost", 5}});
    EXPECT_DOUBLE_EQ(c.value("b"), 26);
}

namespace {

QSizeF roomMeasure(const QString &text, double size)
{
    if (text == u"L60")
        return {60, 14};
    return {double(text.size()) * size / 2, size + 2};
}

Flowchart::Edge loopEdge(std::optional<QString> label = std::nullopt)
{
    Flowchart::Edge e;
    e.label = std::move(label);
    return e;
}

} // namespace

TEST(BlockRoom, LoopRuns)
{
    auto [runs, extent] = makeLoopRuns({{0, loopEdge()}, {0, loopEdge()}}, 1, false, roomMeasure);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_DOUBLE_EQ(runs[0].near, 4);
    EXPECT_DOUBLE_EQ(runs[0].far, 32);
    EXPECT_DOUBLE_EQ(runs[1].near, 40);
    EXPECT_DOUBLE_EQ(runs[1].far, 68);
    EXPECT_EQ(extent, QList<double>{72});
    EXPECT_DOUBLE_EQ(runs[1].reach, 20);
    EXPECT_DOUBLE_EQ(runs[1].beside, 0);
    const auto vertical = makeLoopRuns({{0, loopEdge("L60")}}, 1, false, roomMeasure).first.first();
    EXPECT_DOUBLE_EQ(vertical.far - vertical.near, 42);
    EXPECT_DOUBLE_EQ(vertical.beside, 30);
    EXPECT_DOUBLE_EQ(vertical.reach, 38);
    const auto sideways = makeLoopRuns({{0, loopEdge("L60")}}, 1, true, roomMeasure).first.first();
    EXPECT_DOUBLE_EQ(sideways.far - sideways.near, 88);
    EXPECT_DOUBLE_EQ(sideways.beside, 7);
    EXPECT_DOUBLE_EQ(sideways.reach, 20);
    auto hidden = loopEdge("L60");
    hidden.invisible = true;
    EXPECT_FALSE(makeLoopRuns({{0, hidden}}, 1, false, roomMeasure).first.first().caption);
    EXPECT_TRUE(makeLoopRuns({{3, loopEdge()}}, 1, false, roomMeasure).first.isEmpty());
}

TEST(BlockRoom, HeadAndTailRoom)
{
    // One top-level block on one layer of three, vertical chart, p 12, text scale 1.
    const Layers layers{{"x"}, {"m"}, {"y"}};
    const QHash<QString, QSizeF> sizes{{"x", {40, 30}}, {"m", {40, 30}}, {"y", {40, 30}}};
    auto table = makeBlockTable({{"g", "G", std::nullopt, {"m"}}}, {{"x", 0}, {"m", 1}, {"y", 2}});
    QList<double> gaps{50, 50};
    double leading = 0, trailing = 0;
    auto room = DiagramTextScale::withValue(1, [&] {
        return blockFlowPadding(table, layers, sizes, false, gaps, leading, 12, trailing, roomMeasure, {});
    });
    EXPECT_EQ(room, (QList<std::pair<double, double>>{{34, 24}}));
    EXPECT_EQ(gaps, (QList<double>{84, 74}));
    EXPECT_DOUBLE_EQ(leading, 0);
    // Two nested blocks beginning on the same (first) layer: the outer head stacks on the inner.
    table = makeBlockTable({{"outer", "O", std::nullopt, {"y"}}, {"inner", "I", 0, {"x"}}},
                           {{"x", 0}, {"m", 1}, {"y", 2}});
    gaps = {50, 50};
    leading = trailing = 0;
    room = DiagramTextScale::withValue(1, [&] {
        return blockFlowPadding(table, layers, sizes, false, gaps, leading, 12, trailing, roomMeasure, {});
    });
    EXPECT_EQ(room[1], (std::pair{34.0, 24.0}));
    EXPECT_EQ(room[0], (std::pair{68.0, 24.0}));
    EXPECT_DOUBLE_EQ(leading, 68);
    EXPECT_DOUBLE_EQ(trailing, 24);
    // Horizontal chart: a title wider than the block's layers adds half the lack at each end.
    table = makeBlockTable({{"g", "a very long block title", std::nullopt, {"m"}}}, {{"m", 1}});
    gaps = {10, 10};
    leading = trailing = 0;
    room = blockFlowPadding(table, layers, sizes, true, gaps, leading, 12, trailing, roomMeasure, {});
    const double need = 23 * 6 + 16;
    const double have = 24 + 24 + 40;
    EXPECT_DOUBLE_EQ(room[0].first, 24 + (need - have) / 2);
    EXPECT_DOUBLE_EQ(room[0].second, 24 + (need - have) / 2);
}
