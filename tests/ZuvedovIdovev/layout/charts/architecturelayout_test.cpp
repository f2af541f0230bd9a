#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/architecturelayout.h"
#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace architecturelayout_test {

using namespace ChartLayoutTesting;

using Side = ArchitectureDiagram::Side;

ArchitectureDiagram::Service service(const QString &id, std::optional<QString> group = std::nullopt,
                                     bool junction = false)
{
    return {id, QString(), id, group, junction};
}

TEST(ArchitectureLayout, EntryBindsTheSpacingTextScaleOnlyWhenItDiffers)
{
    ArchitectureDiagram diagram;
    diagram.services = {service(u"svc"_qs)};
    struct Case
    {
        double installed;
        double spacingScale;
        double fontSize;
        double seenScale;
    };
    const Case cases[] = {{1, 1, 12, 1}, {1, 2, 24, 2}, {2, 2, 12, 2}, {1, 0.5, 6, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spacingScale);
        DiagramTextScale::Binding installed(c.installed);
        double seen = 0;
        double font = 0;
        const TextMeasure measure = [&](const QString &, double fontSize) {
            seen = effectiveTextScale();
            font = fontSize;
            return QSizeF(10, 10);
        };
        DiagramSpacing spacing;
        spacing.setTextScale(c.spacingScale);
        const ArchitectureLayout layout = layoutArchitecture(diagram, measure, spacing);
        EXPECT_DOUBLE_EQ(font, c.fontSize);
        EXPECT_DOUBLE_EQ(seen, c.seenScale);
        EXPECT_DOUBLE_EQ(DiagramTextScale::current(), c.installed);
        EXPECT_DOUBLE_EQ(layout.services[0].frame.height(), 54 * c.seenScale);
    }
}

TEST(ArchitectureLayout, GridsOfGroupsAndUngroupedServices)
{
    ArchitectureDiagram diagram;
    diagram.groups = {{u"g"_qs, u"cloud"_qs, u"Group"_qs}};
    for (int i = 0; i < 5; ++i)
        diagram.services.append(service(u"s%1"_qs.arg(i), u"g"_qs));
    diagram.services.append(service(u"free"_qs, u"nowhere"_qs));
    diagram.services.append(service(u"j"_qs, std::nullopt, true));
    const ArchitectureLayout layout = placeArchitecture(diagram, fakeMeasure(), 1, {}, {});
    ASSERT_EQ(layout.services.size(), 7);
    // Five services make a grid of three columns and two rows; cells are 68 wide.
    const double x0 = 16 + 16;
    const double y0 = 16 + 22 + 16;
    expectRect(layout.services[4].frame, x0 + 98, y0 + 84, 68, 54);
    EXPECT_EQ(layout.services[4].colorIndex, 0);
    const QRectF group = layout.groups[0].frame;
    expectRect(group, 16, 16, 32 + 3 * 68 + 2 * 30, 16 + 22 + 54 * 2 + 30 + 16);
    expectPoint(layout.groups[0].titleOrigin, 32, 16 + 11 + 3);
    // The ungrouped grid follows the group, below an empty title band; the junction is centred.
    const double ux = group.right() + 30;
    expectRect(layout.services[5].frame, ux, 16 + 22, 68, 54);
    EXPECT_EQ(layout.services[5].colorIndex, 1);
    expectRect(layout.services[6].frame, ux + 98 + 26, 16 + 22 + 19, 16, 16);
}

TEST(ArchitectureLayout, ServiceWidthsAndGroupRowWrapping)
{
    for (const auto &[scale, capped] : {std::pair{1.0, 168.0}, std::pair{2.0, 222.0}}) {
        DiagramTextScale::Binding binding(scale);
        ArchitectureDiagram diagram;
        diagram.services = {service(u"wide"_qs), service(u"e"_qs)};
        diagram.services[1].label = QString();
        const ArchitectureLayout layout = placeArchitecture(
            diagram, fakeMeasure({{u"wide"_qs, 200}, {QString(), 0}}), 1, {}, {});
        EXPECT_DOUBLE_EQ(layout.services[0].frame.width(), capped);
        EXPECT_DOUBLE_EQ(layout.services[1].frame.width(), 68);
    }
    ArchitectureDiagram groups;
    for (int i = 0; i < 3; ++i) {
        groups.groups.append({u"g%1"_qs.arg(i), QString(), u"g"_qs});
        groups.services.append(service(u"s%1"_qs.arg(i), u"g%1"_qs.arg(i)));
    }
    groups.services[0].label = u"huge"_qs;
    const ArchitectureLayout layout = placeArchitecture(
        groups, fakeMeasure({{u"huge"_qs, 2000}, {u"g"_qs, 2000}}), 1, {}, {});
    // A group wider than the row limit stays alone in its row; the next ones start new rows.
    EXPECT_DOUBLE_EQ(layout.groups[1].frame.left(), 16);
    EXPECT_GT(layout.groups[1].frame.top(), layout.groups[0].frame.bottom());
    EXPECT_DOUBLE_EQ(layout.size.width(), std::min(16 + layout.groups[0].frame.width() + 16, 3900.0));
}

TEST(ArchitectureLayout, EdgesLeaveFacingSidesAndRouteAroundBoxes)
{
    ArchitectureDiagram diagram;
    diagram.services = {service(u"a"_qs), service(u"b"_qs), service(u"c"_qs), service(u"d"_qs)};
    diagram.edges = {{u"a"_qs, std::nullopt, u"b"_qs, std::nullopt, true},
                     {u"a"_qs, std::nullopt, u"a"_qs, std::nullopt, false},
                     {u"a"_qs, Side::top, u"a"_qs, Side::bottom, false},
                     {u"a"_qs, Side::bottom, u"nobody"_qs, std::nullopt, false},
                     {u"a"_qs, Side::left, u"b"_qs, Side::right, false}};
    const ArchitectureLayout layout = placeArchitecture(diagram, fakeMeasure(), 1, {}, {});
    ASSERT_EQ(layout.edges.size(), 4);
    const QRectF a = layout.services[0].frame;
    const QRectF b = layout.services[1].frame;
    EXPECT_EQ(layout.edges[0].points,
              (QList<QPointF>{{a.right(), a.center().y()}, {b.left(), b.center().y()}}));
    EXPECT_TRUE(layout.edges[0].arrow);
    EXPECT_EQ(layout.edges[1].points,
              (QList<QPointF>{{a.right(), a.center().y()}, {a.right(), a.center().y()}}));
    // A self edge between two given sides goes round its own box.
    const QList<QPointF> &round = layout.edges[2].points;
    EXPECT_EQ(round.first(), QPointF(a.center().x(), a.top()));
    EXPECT_EQ(round.last(), QPointF(a.center().x(), a.bottom()));
    EXPECT_GT(round.size(), 4);
    for (qsizetype i = 1; i < round.size(); ++i)
        EXPECT_TRUE(round[i].x() == round[i - 1].x() || round[i].y() == round[i - 1].y());
    // Leaving a to the left and entering b from its right means passing a or b's box.
    const QList<QPointF> &back = layout.edges[3].points;
    for (qsizetype i = 1; i < back.size(); ++i) {
        const QPointF m = (back[i] + back[i - 1]) / 2;
        EXPECT_FALSE(a.adjusted(1, 1, -1, -1).contains(m));
        EXPECT_FALSE(b.adjusted(1, 1, -1, -1).contains(m));
    }
}

// An edge leaving a grouped service by its top, or entering one from above, goes round the
// group's title instead of through it.
TEST(ArchitectureLayout, RoutesGoRoundGroupTitles)
{
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        ArchitectureDiagram diagram;
        diagram.groups = {{u"cloud"_qs, u"cloud"_qs, u"Cloud services"_qs}};
        diagram.services = {service(u"s0"_qs), service(u"s1"_qs), service(u"s2"_qs, u"cloud"_qs),
                            service(u"s3"_qs, u"cloud"_qs)};
        diagram.edges = {{u"s0"_qs, Side::top, u"s2"_qs, Side::left, true},
                         {u"s3"_qs, Side::top, u"s1"_qs, Side::left, true},
                         {u"s1"_qs, Side::right, u"s2"_qs, Side::top, true}};
        const ArchitectureLayout layout = placeArchitecture(diagram, fakeMeasure(), 1, {}, {});
        ASSERT_EQ(layout.groups.size(), 1);
        const auto &group = layout.groups[0];
        const QRectF title(group.titleOrigin.x() + 14, group.titleOrigin.y() - 7,
                           fakeMeasure()(group.label, 10.5).width(), 14);
        ASSERT_EQ(layout.edges.size(), 3);
        for (qsizetype e = 0; e < layout.edges.size(); ++e) {
            const QList<QPointF> &p = layout.edges[e].points;
            double inside = 0;
            for (qsizetype k = 0; k + 1 < p.size(); ++k)
                inside += DiagramLayoutLinter::clippedLength(p[k], p[k + 1], title);
            EXPECT_EQ(inside, 0) << "edge " << e << " at scale " << scale;
        }
    }
}

TEST(ArchitectureLayout, RouterGivesUpAfterItsBudgetAndTheEdgeTakesTheElbow)
{
    // The goal is walled in, so no route exists; the search ends within the budget.
    const QList<QRectF> walls{{0, 0, 100, 10}, {0, 90, 100, 10}, {0, 0, 10, 100}, {90, 0, 10, 100}};
    EXPECT_FALSE(routeAroundBoxes(walls, {-50, -50}, {50, 50}));
    EXPECT_FALSE(routeAroundBoxes({}, {0, 0}, {100, 100}, 0));
    const auto free = routeAroundBoxes({}, {0, 0}, {100, 100});
    ASSERT_TRUE(free);
    EXPECT_EQ(free->first(), QPointF(0, 0));
    EXPECT_EQ(free->last(), QPointF(100, 100));

    // Fifty boxes in a row between the ends: a budget of one expansion cannot route it.
    QList<QRectF> row;
    for (int i = 0; i < 50; ++i)
        row.append(QRectF(20 + 30 * i, -100, 20, 200));
    EXPECT_FALSE(routeAroundBoxes(row, {0, 0}, {1600, 0}, 1));
    const auto around = routeAroundBoxes(row, {0, 0}, {1600, 0});
    ASSERT_TRUE(around);
    EXPECT_EQ(around->last(), QPointF(1600, 0));
}

TEST(ArchitectureLayout, ALongSearchThroughAFieldOfBoxesStaysSound)
{
    // A 150 x 150 field of boxes cut by a long wall between the ends: the way round the wall's
    // far end makes the search visit more states than a usual route's table holds.
    QList<QRectF> field;
    for (int row = 0; row < 150; ++row) {
        for (int column = 0; column < 150; ++column)
            field.append(QRectF(column * 30, row * 30, 20, 20));
    }
    field.append({-1000, 2244, 5500, 4});
    const QPointF start(-5, -5);
    const QPointF goal(2245, 2265);
    const auto route = routeAroundBoxes(field, start, goal, 1000000);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->first(), start);
    EXPECT_EQ(route->last(), goal);
    double leftmost = start.x();
    for (qsizetype i = 1; i < route->size(); ++i) {
        const QPointF a = route->at(i - 1);
        const QPointF b = route->at(i);
        ASSERT_TRUE(a.x() == b.x() || a.y() == b.y());
        const QPointF middle = (a + b) / 2;
        for (const QRectF &box : field)
            ASSERT_FALSE(box.adjusted(0.01, 0.01, -0.01, -0.01).contains(middle));
        leftmost = std::min(leftmost, b.x());
    }
    // Round the wall's nearer, left end.
    EXPECT_LE(leftmost, -1000);
    // The same search again gives the same route.
    EXPECT_EQ(routeAroundBoxes(field, start, goal, 1000000), route);
}

TEST(ArchitectureLayout, AnUnroutableEdgeTakesTheFivePointElbow)
{
    ArchitectureDiagram diagram;
    diagram.services = {service(u"a"_qs), service(u"b"_qs), service(u"c"_qs), service(u"d"_qs)};
    // d sits in the grid's second row under a; boxes of a 2 x 2 grid with default gaps.
    diagram.edges = {{u"b"_qs, Side::left, u"c"_qs, Side::right, false}};
    const ArchitectureLayout layout = placeArchitecture(diagram, fakeMeasure(), 1, 0, {});
    // With no gap the grown boxes overlap and block every way out of b's left stub.
    const QRectF b = layout.services[1].frame;
    const QRectF c = layout.services[2].frame;
    const QPointF sourceStub(b.left() - 10, b.center().y());
    const QPointF targetStub(c.right() + 10, c.center().y());
    EXPECT_EQ(layout.edges[0].points,
              tidyPolyline({{b.left(), b.center().y()}, sourceStub,
                            {targetStub.x(), sourceStub.y()}, targetStub,
                            {c.right(), c.center().y()}}));
}

} // namespace architecturelayout_test
