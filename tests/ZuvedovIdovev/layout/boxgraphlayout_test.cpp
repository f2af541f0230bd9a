#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
#include "ZuvedovIdovev/layout/boxgraphlayout.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
using G = DiagramGeometry;

namespace {

// A fixed fake measure: 6 points per character at 12 points (scaled with the size), and a
// line height of the size plus 2; a few texts have pinned sizes.
QSizeF fakeMeasure(const QString &text, double size)
{
    if (text == u"A")
        return {20 * size / 12, 14 * size / 12};
    return {double(text.size()) * size / 2, size + 2};
}

QHash<QString, QSizeF> uniform(const QList<QString> &ids, QSizeF size)
{
    QHash<QString, QSizeF> out;
    for (const auto &id : ids)
        out.insert(id, size);
    return out;
}

bool axisParallel(const Route &route)
{
    for (qsizetype i = 0; i + 1 < route.size(); ++i)
        if (std::abs(route[i].x() - route[i + 1].x()) > 0.5 && std::abs(route[i].y() - route[i + 1].y()) > 0.5)
            return false;
    return true;
}

} // namespace

TEST(BoxGraphLayout, SingleNodeAndEmptyGraph)
{
    const auto one = layoutBoxGraph({"A"}, {{"A", QSizeF(50, 30)}}, {}, {}, {}, 40, 20, 10);
    EXPECT_EQ(one.frames.value(QStringLiteral("A")), QRectF(10, 10, 50, 30));
    EXPECT_EQ(one.size, QSizeF(70, 50));
    EXPECT_TRUE(one.routes.isEmpty());
    EXPECT_TRUE(one.labelPoints.isEmpty());
    // With no rows the height formula would go negative when the gap exceeds twice the margin.
    const auto none = layoutBoxGraph({}, {}, {}, {}, {}, 66, 30, 14);
    EXPECT_GE(none.size.height(), 0);
    EXPECT_EQ(none.size, QSizeF(28, 28));
}

TEST(BoxGraphLayout, StraightAndOppositeEdges)
{
    const QList<QString> ids{"A", "B"};
    const auto sizes = uniform(ids, QSizeF(100, 40));
    const QList<IdPair> down{{"A", "B"}};
    const auto single = layoutBoxGraph(ids, sizes, down, down, {std::nullopt}, 40, 20, 10);
    const QRectF a = single.frames.value(QStringLiteral("A"));
    const QRectF b = single.frames.value(QStringLiteral("B"));
    ASSERT_EQ(single.routes[0].size(), 2);
    EXPECT_EQ(single.routes[0][0].y(), G::maxY(a));
    EXPECT_EQ(single.routes[0][1].y(), G::minY(b));
    EXPECT_EQ(single.routes[0][0].x(), single.routes[0][1].x());

    const QList<IdPair> both{{"A", "B"}, {"B", "A"}};
    const auto pair = layoutBoxGraph(ids, sizes, both, both, {std::nullopt, std::nullopt}, 40, 20, 10);
    ASSERT_EQ(pair.routes[0].size(), 2);
    ASSERT_EQ(pair.routes[1].size(), 2);
    EXPECT_GT(pair.routes[0][0].x(), pair.routes[1][0].x()); // the downward one to the right
    EXPECT_LE(pair.routes[0][0].x() - pair.routes[1][0].x(), 20);
    // The upward edge closes the cycle and leaves from the top of its start box.
    EXPECT_EQ(pair.routes[1][0].y(), G::minY(pair.frames.value(QStringLiteral("B"))));
}

TEST(BoxGraphLayout, LabelsSelfLoopsAndDetours)
{
    const QList<QString> ids{"A", "B"};
    const auto sizes = uniform(ids, QSizeF(80, 30));
    const QList<IdPair> edges{{"A", "B"}, {"A", "A"}};
    const auto result = layoutBoxGraph(ids, sizes, edges, edges, {QSizeF(40, 12), QSizeF(10, 10)},
                                       40, 20, 10);
    const QRectF a = result.frames.value(QStringLiteral("A"));
    const QRectF b = result.frames.value(QStringLiteral("B"));
    EXPECT_GE(G::minY(b) - G::maxY(a), 40 + 12 + 6);
    const Route &loop = result.routes[1];
    ASSERT_EQ(loop.size(), 4);
    EXPECT_EQ(loop[1].x() - loop[0].x(), 24);
    EXPECT_EQ(loop[0].y(), G::midY(a) - 19);
    EXPECT_EQ(loop[3].y(), G::midY(a) + 19);
    ASSERT_TRUE(result.labelPoints[0] && result.labelPoints[1]);

    // Same row with a box between: a detour 16 below the start box.
    const QList<QString> row{"L", "M", "R"};
    const auto detour = layoutBoxGraph(row, uniform(row, QSizeF(40, 20)), {}, {{"L", "R"}},
                                       {std::nullopt}, 40, 20, 10);
    const QRectF l = detour.frames.value(QStringLiteral("L"));
    ASSERT_EQ(detour.routes[0].size(), 4);
    EXPECT_EQ(detour.routes[0][1].y(), G::maxY(l) + 16);
    // An edge naming an unknown id keeps its place with an empty route.
    const auto unknown = layoutBoxGraph(row, uniform(row, QSizeF(40, 20)), {},
                                        {{"L", "nowhere"}, {"L", "M"}}, {std::nullopt, std::nullopt},
                                        40, 20, 10);
    EXPECT_TRUE(unknown.routes[0].isEmpty());
    EXPECT_EQ(unknown.routes[1].size(), 2);
}

// A box's second loop runs out of its other side, a third one outside the first; the row keeps
// room for the loops and their labels, so no loop runs through a neighbour.
TEST(BoxGraphLayout, LoopsOfOneBoxTakeBothSidesAndKeepTheirRoom)
{
    const QList<QString> ids{"A", "B", "C"};
    const auto sizes = uniform(ids, QSizeF(80, 30));
    const QList<IdPair> layering{{"A", "C"}, {"B", "C"}};
    const QList<IdPair> edges{{"A", "A"}, {"A", "A"}, {"A", "A"}, {"A", "C"}, {"B", "C"}};
    const auto result = layoutBoxGraph(ids, sizes, layering, edges,
                                       {QSizeF(30, 12), QSizeF(30, 12), std::nullopt, std::nullopt, std::nullopt}, 40, 20, 10);
    const QRectF a = result.frames.value(QStringLiteral("A"));
    const QRectF b = result.frames.value(QStringLiteral("B"));
    ASSERT_EQ(result.routes[0].size(), 4);
    EXPECT_EQ(result.routes[0][0].x(), G::maxX(a));
    EXPECT_GT(result.routes[0][1].x(), G::maxX(a));
    EXPECT_EQ(result.routes[1][0].x(), G::minX(a));
    EXPECT_LT(result.routes[1][1].x(), G::minX(a));
    // The third nests outside the first, reaching further and spanning more.
    EXPECT_GT(result.routes[2][1].x(), result.routes[0][1].x());
    EXPECT_LT(result.routes[2][0].y(), result.routes[0][0].y());
    // Loops and their labels stay clear of the neighbour in the row.
    for (qsizetype i = 0; i < 3; ++i)
        for (const QPointF &p : result.routes[i])
            EXPECT_FALSE(b.contains(p)) << i;
    for (qsizetype i = 0; i < 2; ++i) {
        ASSERT_TRUE(result.labelPoints[i]);
        EXPECT_FALSE(QRectF(*result.labelPoints[i] - QPointF(18, 7), QSizeF(36, 14)).intersects(b)) << i;
    }
}

// Ends that meet on one box side move apart along it; ends already apart stay.
TEST(BoxGraphLayout, EndsOnOneSideMoveApart)
{
    const QList<QRectF> boxes{{0, 0, 100, 30}, {0, 100, 100, 30}, {200, 100, 60, 30}};
    QList<Route> routes{{{50, 30}, {50, 100}},
                        {{96, 30}, {96, 65}, {230, 65}, {230, 100}},
                        {{96, 30}, {96, 70}, {220, 70}, {220, 100}},
                        {{10, 130}, {10, 160}}};
    const QList<Route> before = routes;
    spreadBoxPorts(routes, boxes, [](qsizetype) { return false; });
    EXPECT_EQ(routes[0], before[0]);
    EXPECT_EQ(routes[3], before[3]);
    // The two that left one point now leave 12 apart, each still straight down first.
    EXPECT_DOUBLE_EQ(std::abs(routes[1][0].x() - routes[2][0].x()), 12);
    for (const qsizetype i : {1, 2}) {
        EXPECT_DOUBLE_EQ(routes[i][0].y(), 30);
        EXPECT_DOUBLE_EQ(routes[i][0].x(), routes[i][1].x());
        EXPECT_LE(routes[i][0].x(), 96);
    }
}

TEST(BoxGraphLayout, LongLabelledEdgeWidensItsMiddleDummy)
{
    // a -> b -> c -> d makes four rows; a -> d crosses rows 1 and 2 with dummies.
    const QList<QString> ids{"a", "b", "c", "d"};
    const QList<IdPair> layer{{"a", "b"}, {"b", "c"}, {"c", "d"}, {"a", "d"}};
    const auto result = layoutBoxGraph(ids, uniform(ids, QSizeF(40, 20)), layer, layer,
                                       {std::nullopt, std::nullopt, std::nullopt, QSizeF(120, 12)},
                                       30, 20, 10);
    for (auto it = result.frames.constBegin(); it != result.frames.constEnd(); ++it)
        EXPECT_FALSE(it.key().startsWith(u'§'));
    // The label's dummy (120 + 8 wide) keeps row 1's box clear of the long edge.
    const QRectF b = result.frames.value(QStringLiteral("b"));
    const Route &route = result.routes[3];
    ASSERT_GE(route.size(), 2);
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        if (std::abs(route[i].x() - route[i + 1].x()) < 0.5) {
            const double x = route[i].x();
            const double y0 = std::min(route[i].y(), route[i + 1].y());
            const double y1 = std::max(route[i].y(), route[i + 1].y());
            if (y0 < G::minY(b) && y1 > G::maxY(b)) {
                EXPECT_GE(std::abs(x - G::midX(b)), 20 + 20 + 64 - 1);
            }
        }
    }
}

TEST(BoxGraphLayout, RandomGraphInvariants)
{
    QRandomGenerator random(17);
    for (int round = 0; round < 25; ++round) {
        const int n = 2 + int(random.bounded(120));
        const int m = int(random.bounded(round < 3 ? 500 : 200));
        QList<QString> ids;
        QHash<QString, QSizeF> sizes;
        for (int i = 0; i < n; ++i) {
            ids.append(QStringLiteral("n%1").arg(i));
            sizes.insert(ids.last(), QSizeF(20 + random.bounded(100), 14 + random.bounded(60)));
        }
        QList<IdPair> edges;
        QList<std::optional<QSizeF>> labels;
        for (int i = 0; i < m; ++i) {
            edges.append({ids[random.bounded(n)], ids[random.bounded(n)]});
            labels.append(random.bounded(3) == 0 ? std::optional<QSizeF>(QSizeF(30, 12)) : std::nullopt);
        }
        const auto result = layoutBoxGraph(ids, sizes, edges, edges, labels, 40, 20, 10);
        ASSERT_EQ(result.frames.size(), n);
        ASSERT_EQ(result.routes.size(), m);
        const QRectF canvas(QPointF(0, 0), result.size);
        QHash<int, QList<QRectF>> rows;
        for (auto it = result.frames.constBegin(); it != result.frames.constEnd(); ++it) {
            EXPECT_FALSE(it.key().contains(u'§'));
            EXPECT_TRUE(G::contains(canvas, it.value())) << round;
            rows[int(it.value().y())].append(it.value());
        }
        for (auto &row : rows) {
            std::sort(row.begin(), row.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
            for (qsizetype i = 0; i + 1 < row.size(); ++i)
                EXPECT_GE(G::minX(row[i + 1]) - G::maxX(row[i]), 20 - 1e-6) << round;
        }
        for (qsizetype i = 0; i < m; ++i) {
            EXPECT_GE(result.routes[i].size(), 2);
            EXPECT_TRUE(axisParallel(result.routes[i])) << round << " edge " << i;
            for (const auto &p : result.routes[i])
                EXPECT_TRUE(G::contains(QRectF(-0.5, -0.5, result.size.width() + 1, result.size.height() + 1), p))
                    << round << " edge " << i;
            if (labels[i]) {
                EXPECT_TRUE(result.labelPoints[i].has_value());
            }
        }
        const auto again = layoutBoxGraph(ids, sizes, edges, edges, labels, 40, 20, 10);
        EXPECT_EQ(again.frames, result.frames);
        EXPECT_EQ(again.routes, result.routes);
        EXPECT_EQ(again.labelPoints, result.labelPoints);
    }
}

TEST(StateLayout, LineAndNestedComposites)
{
    using Case = StateDiagram::Kind::Case;
    const QList<StateDiagram::Node> line{{"s", "", Case::start}, {"A", "A", Case::simple}, {"e", "", Case::end}};
    const QList<StateDiagram::Edge> steps{{"s", "A", std::nullopt}, {"A", "e", QString()}};
    const auto flat = layoutState(Flowchart::Direction::topDown, line, steps, fakeMeasure, {});
    ASSERT_EQ(flat.nodes.size(), 3);
    EXPECT_EQ(flat.nodes[0].frame.size(), QSizeF(14, 14));
    EXPECT_EQ(flat.nodes[1].frame.size(), QSizeF(56, 32));
    EXPECT_EQ(flat.nodes[2].frame.size(), QSizeF(18, 18));
    EXPECT_LT(flat.nodes[0].frame.y(), flat.nodes[1].frame.y());
    EXPECT_LT(flat.nodes[1].frame.y(), flat.nodes[2].frame.y());
    EXPECT_EQ(flat.nodes[0].frame.y(), 6);
    ASSERT_EQ(flat.edges.size(), 2);
    EXPECT_FALSE(flat.edges[1].labelAnchor); // an empty label is no label
    const auto sideways = layoutState(Flowchart::Direction::leftRight, line, steps, fakeMeasure, {});
    EXPECT_EQ(sideways.size, flat.size);

    StateDiagram inner;
    inner.nodes = {{"A", "A", Case::simple}};
    StateDiagram middle;
    middle.nodes = {{"In", "In", StateDiagram::Kind::composite(inner)}};
    const QList<StateDiagram::Node> outer{{"Out", "Out", StateDiagram::Kind::composite(middle)}};
    const auto nested = layoutState(Flowchart::Direction::topDown, outer, {}, fakeMeasure, {});
    ASSERT_EQ(nested.containers.size(), 2);
    EXPECT_EQ(nested.containers[0].depth, 0);
    EXPECT_EQ(nested.containers[1].depth, 1);
    const QRectF in = nested.containers[1].frame;
    EXPECT_EQ(in.size(), QSizeF(96, 94));
    ASSERT_EQ(nested.nodes.size(), 1);
    EXPECT_EQ(nested.nodes[0].frame.topLeft(), in.topLeft() + QPointF(20, 42));
    EXPECT_TRUE(G::contains(nested.containers[0].frame, in));
}

TEST(ClassLayout, BoxSizesLabelsAndInheritanceUpwards)
{
    const QList<ClassDiagram::Class> classes{
        {"A", std::nullopt, {}, {}},
        {"B", std::nullopt, {"x", "y"}, {"run()"}},
        {"Box", QString("T"), {}, {}},
    };
    const QList<ClassDiagram::Relation> relations{{"B", "A", ClassDiagram::RelationKind::inheritance, std::nullopt}};
    const auto layout = layoutClass(classes, relations, fakeMeasure, {});
    ASSERT_EQ(layout.boxes.size(), 3);
    EXPECT_EQ(layout.boxes[0].frame.height(), 32);
    EXPECT_GE(layout.boxes[0].frame.width(), 96);
    EXPECT_EQ(layout.boxes[1].frame.height(), 87);
    EXPECT_EQ(layout.boxes[2].label, QStringLiteral("Box<T>"));
    EXPECT_EQ(layout.boxes[2].name, QStringLiteral("Box"));
    EXPECT_LT(layout.boxes[0].frame.y(), layout.boxes[1].frame.y());
    ASSERT_EQ(layout.edges.size(), 1);
    EXPECT_EQ(layout.edges[0].start.y(), G::minY(layout.boxes[1].frame)); // starts at B

    DiagramSpacing doubled;
    doubled.setScale(2);
    const auto spaced = layoutClass({classes[0]}, {}, fakeMeasure, doubled);
    EXPECT_EQ(spaced.boxes[0].frame.topLeft(), QPointF(28, 28));

    DiagramSpacing bigText;
    bigText.setTextScale(2);
    double seenSize = 0;
    const auto scaled = layoutClass({classes[0]}, {}, [&](const QString &t, double s) {
        seenSize = std::max(seenSize, s);
        return fakeMeasure(t, s);
    }, bigText);
    EXPECT_EQ(seenSize, 24);
    EXPECT_EQ(scaled.boxes[0].nameHeight, 52);
    EXPECT_EQ(DiagramTextScale::current(), 1.0);
}

TEST(ERLayout, RowsAndLabelRoom)
{
    ERDiagram::Attribute id{"int", "id", {ERDiagram::Attribute::Key::primary, ERDiagram::Attribute::Key::unique}};
    EXPECT_EQ(erAttributeRow(id), QStringLiteral("int  id   PK,UK"));
    const QList<ERDiagram::Entity> entities{{"CUSTOMER", {}}, {"ORDER", {id}}};
    const QList<ERDiagram::Relation> relations{
        {"CUSTOMER", "ORDER", ERDiagram::Cardinality::one, ERDiagram::Cardinality::zeroOrMore,
         QStringLiteral("a very long relationship label that sticks out"), true}};
    const auto layout = layoutER(entities, relations, fakeMeasure, {});
    ASSERT_EQ(layout.boxes.size(), 2);
    EXPECT_EQ(layout.boxes[0].frame.height(), 26);
    EXPECT_EQ(layout.boxes[1].frame.height(), 26 + 17 + 5);
    ASSERT_EQ(layout.edges.size(), 1);
    const QPointF mid = G::polylinePointAtFraction(layout.edges[0].points, 0.5);
    EXPECT_GE(layout.size.width(), mid.x() + fakeMeasure(relations[0].label, 10.5).width() / 2 + 8);
    EXPECT_GE(layout.size.height(), mid.y() + 18.5);
}

TEST(BoxLayouts, BadMeasuresAreSanitised)
{
    const TextMeasure broken = [](const QString &, double) {
        return QSizeF(std::numeric_limits<double>::quiet_NaN(), -5);
    };
    const auto layout = layoutClass({{"A", std::nullopt, {"x"}, {}}}, {}, broken, {});
    ASSERT_EQ(layout.boxes.size(), 1);
    EXPECT_TRUE(std::isfinite(layout.size.width()));
    EXPECT_EQ(layout.boxes[0].frame.width(), 96);
    const auto state = layoutState(Flowchart::Direction::topDown, {{"A", "A", StateDiagram::Kind()}}, {},
                                   broken, {});
    EXPECT_EQ(state.nodes[0].frame.size(), QSizeF(56, 18));
}
