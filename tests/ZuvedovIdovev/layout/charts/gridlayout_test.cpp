#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/blocklayout.h"
#include "ZuvedovIdovev/layout/charts/requirementlayout.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace gridlayout_test {

using namespace ChartLayoutTesting;

using Shape = BlockDiagram::Shape;

BlockDiagram blocks(qint64 columns, const QStringList &ids)
{
    BlockDiagram diagram;
    diagram.columns = columns;
    for (const QString &id : ids)
        diagram.blocks.append({id, id, id == u"_"_qs ? Shape::space : Shape::rectangle});
    return diagram;
}

TEST(BlockLayout, ColumnCountIsClampedAndSpacesTakeCells)
{
    EXPECT_DOUBLE_EQ(layoutBlock(blocks(0, {}), fakeMeasure()).size.width(), 132);
    EXPECT_DOUBLE_EQ(layoutBlock(blocks(-4, {}), fakeMeasure()).size.width(), 132);
    EXPECT_DOUBLE_EQ(layoutBlock(blocks(20, {}), fakeMeasure()).size.width(),
                     12 * 96 + 30 * 11 + 36);
    const BlockLayout layout = layoutBlock(blocks(3, {u"A"_qs, u"_"_qs, u"B"_qs, u"C"_qs}),
                                           fakeMeasure());
    ASSERT_EQ(layout.nodes.size(), 3);
    expectRect(layout.nodes[1].frame, 18 + 2 * 126, 18, 96, 46);
    EXPECT_EQ(layout.nodes[2].colorIndex, 1);
    expectRect(layout.nodes[2].frame, 18, 18 + 88, 96, 46);
}

TEST(BlockLayout, CellWidthIsCappedByTheTextScale)
{
    for (const auto &[scale, width] : {std::pair{1.0, 220.0}, std::pair{1.5, 330.0}}) {
        DiagramTextScale::Binding binding(scale);
        const BlockLayout layout = layoutBlock(blocks(1, {u"A"_qs}), fakeMeasure({{u"A"_qs, 300}}));
        EXPECT_DOUBLE_EQ(layout.nodes[0].frame.width(), width);
    }
}

TEST(BlockLayout, EdgesTakeTheLanesOfTheirCase)
{
    struct Case
    {
        qint64 columns;
        QStringList ids;
        QString from;
        QString to;
        QList<QPointF> points;
    };
    // Cells are 96 wide with 30 between them; rows are 46 high, 88 apart.
    const Case cases[] = {
        {2, {u"A"_qs, u"B"_qs}, u"A"_qs, u"B"_qs, {{114, 41}, {144, 41}}},
        {2, {u"A"_qs, u"B"_qs}, u"B"_qs, u"A"_qs, {{144, 41}, {114, 41}}},
        // A self edge in a grid of one row runs above the row, clamped to 4.
        {1, {u"A"_qs}, u"A"_qs, u"A"_qs, {{66, 18}, {66, 4}, {66, 4}, {66, 18}}},
        {3, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, u"A"_qs, u"C"_qs,
         {{66, 64}, {66, 85}, {318, 85}, {318, 64}}},
        {1, {u"A"_qs, u"B"_qs}, u"A"_qs, u"B"_qs, {{66, 64}, {66, 106}}},
        // Two rows apart in a one-column grid: the left lane, clamped to 4.
        {1, {u"A"_qs, u"B"_qs, u"C"_qs}, u"A"_qs, u"C"_qs, {{18, 41}, {4, 41}, {4, 217}, {18, 217}}},
        {2, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, u"A"_qs, u"D"_qs,
         {{66, 64}, {66, 85}, {192, 85}, {192, 106}}},
        {2, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs}, u"A"_qs, u"F"_qs,
         {{66, 64}, {66, 85}, {129, 85}, {129, 173}, {192, 173}, {192, 194}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.from + u"->" + c.to + u" in " + c.ids.join(u',')).toStdString());
        BlockDiagram diagram = blocks(c.columns, c.ids);
        diagram.edges = {{c.from, c.to, u"l"_qs}, {c.from, u"missing"_qs, std::nullopt}};
        const BlockLayout layout = layoutBlock(diagram, fakeMeasure());
        ASSERT_EQ(layout.edges.size(), 1);
        EXPECT_EQ(layout.edges[0].points, c.points);
        EXPECT_EQ(layout.edges[0].label, u"l"_qs);
    }
}

TEST(BlockLayout, RepeatedIdsDrawBothBlocksAndRouteFromTheFirst)
{
    BlockDiagram diagram = blocks(3, {u"A"_qs, u"B"_qs, u"A"_qs});
    diagram.edges = {{u"A"_qs, u"B"_qs, std::nullopt}};
    const BlockLayout layout = layoutBlock(diagram, fakeMeasure());
    EXPECT_EQ(layout.nodes.size(), 3);
    EXPECT_EQ(layout.edges[0].points, (QList<QPointF>{{114, 41}, {144, 41}}));
}

RequirementDiagram::Requirement requirement(const QString &name,
                                            RequirementDiagram::Kind kind = RequirementDiagram::Kind::requirement)
{
    RequirementDiagram::Requirement r;
    r.name = name;
    r.kind = kind;
    return r;
}

TEST(RequirementLayout, BoxContentsAndHeights)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        RequirementDiagram diagram;
        diagram.requirements = {requirement(u"perf"_qs, RequirementDiagram::Kind::performance)};
        RequirementDiagram::Requirement full = requirement(u"full"_qs);
        full.id = u"1"_qs;
        full.text = u"w1 w2 w3 w4 w5 w6 w7 w8 w9 w10"_qs;
        full.risk = u"high"_qs;
        full.verifyMethod = u"test"_qs;
        diagram.requirements.append(full);
        diagram.elements = {{u"el"_qs, u"sim"_qs, u"docs"_qs}};
        // Each word pair fits the wrap width; three words do not.
        const double wrap = 204 * scale - 22;
        QHash<QString, double> widths;
        widths.insert(u"w1 w2"_qs, wrap);
        widths.insert(u"w1 w2 w3"_qs, wrap + 1);
        widths.insert(u"w3 w4"_qs, wrap);
        widths.insert(u"w3 w4 w5"_qs, wrap + 1);
        const RequirementLayout layout = layoutRequirement(diagram, fakeMeasure(widths));
        ASSERT_EQ(layout.boxes.size(), 3);
        EXPECT_EQ(layout.boxes[0].stereotype, u"«performanceRequirement»"_qs);
        EXPECT_EQ(layout.boxes[0].colorIndex, 2);
        EXPECT_EQ(layout.boxes[1].detailLines,
                  (QList<QString>{u"id: 1"_qs, u"w1 w2"_qs, u"w3 w4"_qs, u"w5"_qs, u"risk: high"_qs,
                                  u"verify: test"_qs}));
        EXPECT_EQ(layout.boxes[2].stereotype, u"«element»"_qs);
        EXPECT_EQ(layout.boxes[2].detailLines, (QList<QString>{u"type: sim"_qs, u"ref: docs"_qs}));
        EXPECT_EQ(layout.boxes[2].colorIndex, 7);
        // Three boxes: two columns; the short box takes its row's height.
        const double tall = 11 + 34 * scale + 8 + 6 * 15 * scale + 11;
        expectRect(layout.boxes[0].frame, 16, 16, 204 * scale, tall);
        expectRect(layout.boxes[2].frame, 16, 16 + tall + 44 * scale, 204 * scale,
                   11 + 34 * scale + 8 + 2 * 15 * scale + 11);
        EXPECT_DOUBLE_EQ(layout.boxes[1].frame.left(), 16 + 244 * scale);
    }
    EXPECT_DOUBLE_EQ(layoutRequirement({{requirement(u"p"_qs)}, {}, {}}, fakeMeasure()).boxes[0]
                         .frame.height(),
                     64);
}

TEST(RequirementLayout, RelationsRunThroughTheGaps)
{
    RequirementDiagram diagram;
    for (const QString &name : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs})
        diagram.requirements.append(requirement(name));
    using Kind = RequirementDiagram::RelationKind;
    diagram.relations = {{u"a"_qs, u"b"_qs, Kind::traces},
                         {u"nobody"_qs, u"b"_qs, Kind::copies},
                         {u"a"_qs, u"d"_qs, Kind::derives},
                         {u"g"_qs, u"b"_qs, Kind::verifies},
                         {u"d"_qs, u"e"_qs, Kind::satisfies}};
    const RequirementLayout layout = layoutRequirement(diagram, fakeMeasure());
    ASSERT_EQ(layout.edges.size(), 4);
    const QRectF a = layout.boxes[0].frame;
    const QRectF b = layout.boxes[1].frame;
    const QRectF d = layout.boxes[3].frame;
    const QRectF g = layout.boxes[6].frame;
    const double height = 64;
    // The gap below the first row holds three runs, the one below the second row two: each
    // grows to give every run a track 20 apart.
    EXPECT_DOUBLE_EQ(d.top(), 16 + height + 80);
    EXPECT_DOUBLE_EQ(g.top(), d.bottom() + 60);
    // Same row: down into the gap below the row and back up into the other box.
    const auto &traces = layout.edges[0].points;
    ASSERT_EQ(traces.size(), 4);
    EXPECT_DOUBLE_EQ(traces[0].y(), a.bottom());
    EXPECT_DOUBLE_EQ(traces[3].y(), b.bottom());
    EXPECT_GT(traces[1].y(), a.bottom());
    EXPECT_LT(traces[1].y(), d.top());
    EXPECT_EQ(layout.edges[0].label, u"traces"_qs);
    // Neighbouring rows of one column: one straight line.
    ASSERT_EQ(layout.edges[1].points.size(), 2);
    EXPECT_DOUBLE_EQ(layout.edges[1].points[0].y(), a.bottom());
    EXPECT_DOUBLE_EQ(layout.edges[1].points[1].y(), d.top());
    EXPECT_DOUBLE_EQ(layout.edges[1].points[0].x(), layout.edges[1].points[1].x());
    EXPECT_EQ(layout.edges[1].label, u"derives"_qs);
    // Up two rows from the first column to the second: a lane in the gap between them.
    const auto &verifies = layout.edges[2].points;
    ASSERT_EQ(verifies.size(), 6);
    EXPECT_DOUBLE_EQ(verifies[0].y(), g.top());
    EXPECT_DOUBLE_EQ(verifies[2].x(), (a.right() + b.left()) / 2);
    EXPECT_DOUBLE_EQ(verifies[5].y(), b.bottom());
    EXPECT_EQ(layout.edges[2].label, u"verifies"_qs);
    EXPECT_EQ(layout.edges[3].points.size(), 4);
    expectSize(layout.size, 16 + 3 * 204 + 2 * 40 + 16, g.bottom() + 16);
}

// Relations meeting one box keep their own ports, runs and arrowheads, and their labels sit on
// their own runs without covering each other.
TEST(RequirementLayout, EveryRelationKeepsItsOwnLineAndLabel)
{
    using Kind = RequirementDiagram::RelationKind;
    struct Case
    {
        const char *name;
        int requirements;
        QList<RequirementDiagram::Relation> relations;
    };
    const QList<Case> cases{
        {"two elements, two requirements", 4,
         {{u"r2"_qs, u"r0"_qs, Kind::satisfies}, {u"r2"_qs, u"r1"_qs, Kind::verifies},
          {u"r3"_qs, u"r0"_qs, Kind::satisfies}, {u"r3"_qs, u"r1"_qs, Kind::traces},
          {u"r0"_qs, u"r1"_qs, Kind::contains}}},
        {"both ways and twice", 2,
         {{u"r0"_qs, u"r1"_qs, Kind::derives}, {u"r1"_qs, u"r0"_qs, Kind::refines},
          {u"r0"_qs, u"r1"_qs, Kind::copies}}},
        {"across rows", 7,
         {{u"r6"_qs, u"r1"_qs, Kind::verifies}, {u"r6"_qs, u"r2"_qs, Kind::verifies},
          {u"r4"_qs, u"r0"_qs, Kind::traces}, {u"r0"_qs, u"r6"_qs, Kind::derives},
          {u"r3"_qs, u"r1"_qs, Kind::satisfies}, {u"r5"_qs, u"r0"_qs, Kind::satisfies}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const double scale : {1.0, 2.0}) {
            DiagramTextScale::Binding binding(scale);
            RequirementDiagram diagram;
            for (int i = 0; i < c.requirements; ++i)
                diagram.requirements.append(requirement(u"r%1"_qs.arg(i)));
            diagram.relations = c.relations;
            const RequirementLayout layout = layoutRequirement(diagram, fakeMeasure());
            ASSERT_EQ(layout.edges.size(), c.relations.size());
            QList<QList<QPointF>> routes;
            QList<QRectF> plates;
            for (const auto &edge : layout.edges) {
                EXPECT_TRUE(orthogonal(edge.points));
                routes.append(edge.points);
                for (const auto &box : layout.boxes)
                    for (qsizetype k = 0; k + 1 < edge.points.size(); ++k) {
                        const QRectF run = QRectF(edge.points[k], edge.points[k + 1]).normalized();
                        EXPECT_FALSE(box.frame.adjusted(1, 1, -1, -1).intersects(run.adjusted(-0.1, -0.1, 0.1, 0.1)))
                            << "segment " << k << " through a box";
                    }
                // On its own line: the run into the target (or the one straight line).
                const QList<QPointF> run = edge.points.size() == 2 ? edge.points : edge.points.mid(edge.points.size() - 3, 2);
                EXPECT_LT(distanceToPolyline(edge.labelPoint, run), 1e-9) << edge.label.toStdString();
                EXPECT_TRUE(inside(layout.size, edge.labelPoint));
                const QSizeF size = fakeMeasure()(edge.label, 10.5);
                plates.append(QRectF(edge.labelPoint - QPointF(size.width() / 2, size.height() / 2), size));
            }
            EXPECT_EQ(sharedLines(routes), QStringList());
            for (qsizetype i = 0; i < plates.size(); ++i)
                for (qsizetype j = i + 1; j < plates.size(); ++j)
                    EXPECT_FALSE(plates[i].intersects(plates[j])) << i << " and " << j;
        }
    }
}

} // namespace gridlayout_test
