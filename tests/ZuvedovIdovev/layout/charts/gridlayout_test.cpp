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
    const double height = 64;
    const double row1 = 16 + height + 44;
    // Same row: up into the lane above the first row, y = 8.
    EXPECT_EQ(layout.edges[0].points,
              (QList<QPointF>{{118, 16}, {118, 8}, {362, 8}, {362, 16}}));
    EXPECT_EQ(layout.edges[0].label, u"traces"_qs);
    EXPECT_EQ(layout.edges[1].points, (QList<QPointF>{{118, 16 + height}, {118, row1}}));
    EXPECT_EQ(layout.edges[1].label, u"derives"_qs);
    // Up two rows from the first column to the second: the gap right of the first column.
    const double row2 = row1 + height + 44;
    EXPECT_EQ(layout.edges[2].points,
              (QList<QPointF>{{118, row2}, {118, row2 - 22}, {240, row2 - 22}, {240, 16 + height + 22},
                              {362, 16 + height + 22}, {362, 16 + height}}));
    EXPECT_EQ(layout.edges[2].label, u"verifies"_qs);
    EXPECT_EQ(layout.edges[3].points.size(), 4);
    expectSize(layout.size, 16 + 3 * 204 + 2 * 40 + 16, 16 + 3 * height + 2 * 44 + 16);
}

} // namespace gridlayout_test
