#include "chartlayouttesting.h"

#include "ZuvedovIdovev/layout/charts/architecturelayout.h"
#include "ZuvedovIdovev/layout/charts/blocklayout.h"
#include "ZuvedovIdovev/layout/charts/c4layout.h"
#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"
#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"
#include "ZuvedovIdovev/layout/charts/ganttlayout.h"
#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"
#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"
#include "ZuvedovIdovev/layout/charts/journeylayout.h"
#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"
#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"
#include "ZuvedovIdovev/layout/charts/packetlayout.h"
#include "ZuvedovIdovev/layout/charts/pielayout.h"
#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"
#include "ZuvedovIdovev/layout/charts/radarlayout.h"
#include "ZuvedovIdovev/layout/charts/requirementlayout.h"
#include "ZuvedovIdovev/layout/charts/sankeylayout.h"
#include "ZuvedovIdovev/layout/charts/sequencelayout.h"
#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"
#include "ZuvedovIdovev/layout/charts/timelinelayout.h"
#include "ZuvedovIdovev/layout/charts/treemaplayout.h"
#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"
#include "ZuvedovIdovev/layout/charts/vennlayout.h"
#include "ZuvedovIdovev/layout/charts/wardleylayout.h"
#include "ZuvedovIdovev/layout/charts/xychartlayout.h"
#include "ZuvedovIdovev/layout/charts/zenumllayout.h"

#include <QtCore/QRandomGenerator>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace chartinvariants_test {

using namespace ChartLayoutTesting;

// Random models of a seed: ids from a small pool (so they repeat), references to ids that
// exist nowhere, extreme and degenerate numbers, empty, tagged and very long labels.
class ModelMaker
{
public:
    explicit ModelMaker(quint32 seed) : m_random(seed) {}

    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }

    QString id() { return chance(10) ? u"unknown%1"_qs.arg(below(5)) : u"n%1"_qs.arg(below(12)); }

    QString label()
    {
        switch (below(6)) {
        case 0: return QString();
        case 1: return QString(300, u'w');
        case 2: return u"two<br>lines"_qs;
        case 3: return u"a few short words in a row that need wrapping soon"_qs;
        default: return u"label %1"_qs.arg(below(100));
        }
    }

    double value()
    {
        switch (below(7)) {
        case 0: return 0;
        case 1: return -1;
        case 2: return 1e12;
        case 3: return -1e12;
        case 4: return -double(below(50));
        default: return double(below(1000)) / 10;
        }
    }

    double fraction() { return double(below(1001)) / 1000; }
    std::optional<QString> maybe() { return chance(50) ? std::optional(label()) : std::nullopt; }
    int count(int most) { return below(most + 1); }

private:
    QRandomGenerator m_random;
};

// Collects every placed coordinate of one result for the common checks.
struct Geometry
{
    explicit Geometry(QSizeF canvas, QList<QRectF> rects = {}, QList<QPointF> points = {})
        : size(canvas), insideRects(std::move(rects)), insidePoints(std::move(points))
    {
    }

    QSizeF size;
    QList<QRectF> insideRects;
    QList<QPointF> insidePoints;
    QList<QRectF> otherRects;
    QList<QPointF> otherPoints;

    void check(const char *kind) const
    {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(finite(size));
        EXPECT_GE(size.width(), 0);
        EXPECT_GE(size.height(), 0);
        for (const QRectF &rect : insideRects) {
            ASSERT_TRUE(finite(rect));
            EXPECT_TRUE(inside(size, rect)) << rect.x() << "," << rect.y() << " " << rect.width()
                                            << "x" << rect.height() << " in " << size.width()
                                            << "x" << size.height();
        }
        for (const QPointF &point : insidePoints) {
            ASSERT_TRUE(finite(point));
            EXPECT_TRUE(inside(size, point)) << point.x() << "," << point.y();
        }
        for (const QRectF &rect : otherRects)
            EXPECT_TRUE(finite(rect));
        for (const QPointF &point : otherPoints)
            EXPECT_TRUE(finite(point));
    }
};

void runForSeedsAndScales(const std::function<void(ModelMaker &)> &body)
{
    for (quint32 seed = 1; seed <= 40; ++seed) {
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(seed);
            DiagramTextScale::Binding binding(scale);
            ModelMaker maker(seed);
            body(maker);
        }
    }
}

TEST(ChartInvariants, PacketPieQuadrantRadarXY)
{
    const TextMeasure measure = fakeMeasure();
    runForSeedsAndScales([&](ModelMaker &make) {
        PacketDiagram packet;
        for (int i = make.count(30); i > 0; --i) {
            const qint64 start = make.chance(10) ? -qint64(make.below(100)) : make.below(300);
            packet.fields.append({start, start + make.below(80) - 5, make.label()});
        }
        const PacketLayout packetLayout = layoutPacket(packet, measure);
        Geometry g{packetLayout.size};
        for (const PacketLayout::Segment &segment : packetLayout.segments) {
            g.insideRects.append(segment.frame);
            EXPECT_LE(segment.startBit, segment.endBit);
            EXPECT_EQ(segment.startBit / 32, segment.endBit / 32);
            const PacketDiagram::Field &field = packet.fields[segment.colorIndex];
            EXPECT_GE(segment.startBit, field.startBit);
            EXPECT_LE(segment.endBit, field.endBit);
        }
        g.check("packet");

        PieChart pie;
        pie.title = make.maybe();
        for (int i = make.count(12); i > 0; --i)
            pie.slices.append({make.label(), make.value()});
        const PieLayout pieLayout = layoutPie(pie, measure);
        ASSERT_EQ(pieLayout.slices.size(), pie.slices.size());
        double total = 0;
        for (qsizetype i = 0; i < pieLayout.slices.size(); ++i) {
            EXPECT_EQ(pieLayout.slices[i].colorIndex, i);
            EXPECT_TRUE(std::isfinite(pieLayout.slices[i].endAngle));
            total += pieLayout.slices[i].fraction;
        }
        Geometry pg{pieLayout.size, {QRectF(pieLayout.center - QPointF(76, 76), QSizeF(152, 152))},
                    {pieLayout.legendOrigin}};
        pg.check("pie");
        EXPECT_TRUE(std::isfinite(total));

        QuadrantChart quadrant;
        quadrant.title = make.maybe();
        quadrant.xAxisLeft = make.maybe();
        quadrant.yAxisTop = make.maybe();
        for (int i = make.count(20); i > 0; --i)
            quadrant.points.append({make.label(), make.fraction(), make.fraction()});
        const QuadrantLayout quadrantLayout = layoutQuadrant(quadrant, measure);
        Geometry qg{quadrantLayout.size, {quadrantLayout.plotRect}};
        for (const QuadrantLayout::Point &point : quadrantLayout.points)
            qg.insidePoints += {point.position, point.labelPoint};
        for (const QuadrantLayout::Label &label : quadrantLayout.xAxisLabels + quadrantLayout.yAxisLabels)
            qg.insidePoints.append(label.center);
        qg.check("quadrant");

        RadarChart radar;
        for (int i = make.count(8); i > 0; --i)
            radar.axes.append({make.id(), make.label()});
        radar.ticks = make.below(12) - 1;
        radar.minValue = make.chance(20) ? 3 : 0;
        radar.maxValue = make.chance(20) ? radar.minValue : 100;
        for (int i = make.count(5); i > 0; --i) {
            RadarChart::Curve curve{make.label(), {}};
            for (int v = make.count(10); v > 0; --v)
                curve.values.append(make.value());
            radar.curves.append(curve);
        }
        const RadarLayout radarLayout = layoutRadar(radar, measure);
        EXPECT_EQ(radarLayout.spokes.size(), radar.axes.size());
        EXPECT_EQ(radarLayout.curves.size(), radar.curves.size());
        Geometry rg{radarLayout.size};
        for (const RadarLayout::Ring &ring : radarLayout.rings)
            rg.insidePoints += ring.points;
        for (const RadarLayout::Spoke &spoke : radarLayout.spokes)
            rg.insidePoints += {spoke.end, spoke.labelPoint};
        for (const RadarLayout::Curve &curve : radarLayout.curves) {
            EXPECT_TRUE(radar.axes.isEmpty() ? curve.points.isEmpty()
                                             : curve.points.size()
                                                   == radar.curves[curve.colorIndex].values.size());
            // Values are not clamped: outside the range they may leave the canvas.
            rg.otherPoints += curve.points;
        }
        for (const RadarLayout::LegendEntry &entry : radarLayout.legend)
            rg.insidePoints += {entry.swatchCenter, entry.labelPoint};
        rg.check("radar");

        XYChart xy;
        xy.title = make.maybe();
        xy.xAxisTitle = make.maybe();
        xy.yAxisTitle = make.maybe();
        for (int i = make.count(10); i > 0; --i)
            xy.categories.append(make.label());
        if (make.chance(30))
            xy.yMax = make.value();
        if (make.chance(30))
            xy.yMin = make.value();
        for (int i = make.count(4); i > 0; --i) {
            XYChart::Series series{make.chance(50) ? XYChart::SeriesKind::bar : XYChart::SeriesKind::line, {}};
            for (int v = make.count(12); v > 0; --v)
                series.values.append(make.value());
            xy.series.append(series);
        }
        const XYChartLayout xyLayout = layoutXYChart(xy);
        Geometry xg{xyLayout.size, {xyLayout.plotRect}};
        for (const XYChartLayout::Bar &bar : xyLayout.bars) {
            xg.insideRects.append(bar.frame);
            EXPECT_EQ(xy.series[bar.colorIndex].kind, XYChart::SeriesKind::bar);
        }
        for (const XYChartLayout::Line &line : xyLayout.lines)
            xg.insidePoints += line.points;
        for (const XYChartLayout::Label &label : xyLayout.xLabels + xyLayout.yLabels)
            xg.insidePoints.append(label.center);
        EXPECT_EQ(xyLayout.yLabels.size(), 5);
        xg.check("xy chart");
    });
}

TEST(ChartInvariants, RowChartsAndTrees)
{
    const TextMeasure measure = fakeMeasure();
    runForSeedsAndScales([&](ModelMaker &make) {
        QList<QString> sections{u"A"_qs, u"B"_qs, u"A"_qs};
        GanttChart gantt;
        gantt.title = make.maybe();
        gantt.sections = {u"A"_qs, u"B"_qs};
        for (int i = make.count(20); i > 0; --i) {
            GanttChart::Task task;
            task.label = make.label();
            task.section = make.chance(20) ? QString() : sections[make.below(3)] + (make.chance(10) ? u"x"_qs : QString());
            task.start = std::abs(make.value());
            task.length = std::abs(make.value());
            task.isMilestone = make.chance(20);
            gantt.tasks.append(task);
        }
        const GanttLayout ganttLayout = layoutGantt(gantt, measure);
        EXPECT_EQ(ganttLayout.bars.size(), gantt.tasks.size());
        EXPECT_LE(ganttLayout.ticks.size(), 6);
        Geometry gg{ganttLayout.size};
        for (const GanttLayout::Bar &bar : ganttLayout.bars)
            gg.insideRects.append(bar.isMilestone ? bar.frame.adjusted(7, 0, -7, 0) : bar.frame);
        for (const GanttLayout::SectionBand &band : ganttLayout.sections) {
            gg.insideRects.append(band.frame);
            EXPECT_GE(band.colorIndex, 0);
            EXPECT_LE(band.colorIndex, 1);
        }
        gg.check("gantt");

        Timeline timeline;
        timeline.title = make.maybe();
        timeline.sections = {u"A"_qs, u"B"_qs};
        for (int i = make.count(10); i > 0; --i) {
            Timeline::Period period{make.label(), make.chance(30) ? QString() : sections[make.below(3)], {}};
            for (int e = make.count(4); e > 0; --e)
                period.events.append(make.label());
            timeline.periods.append(period);
        }
        const TimelineLayout timelineLayout = layoutTimeline(timeline, measure);
        Geometry tg{timelineLayout.size};
        for (const TimelineLayout::Period &period : timelineLayout.periods) {
            tg.insidePoints += {period.dot, period.labelPoint};
            for (const TimelineLayout::Event &event : period.events)
                tg.insideRects.append(event.frame);
        }
        for (const TimelineLayout::SectionBand &band : timelineLayout.sections)
            tg.insideRects.append(band.frame);
        tg.check("timeline");

        UserJourney journey;
        journey.title = make.maybe();
        journey.sections = {u"A"_qs};
        for (int i = make.count(12); i > 0; --i)
            journey.tasks.append({make.label(), make.below(7) - 1, {make.label(), make.label()},
                                  make.chance(30) ? QString() : sections[make.below(3)]});
        const JourneyLayout journeyLayout = layoutJourney(journey, measure);
        Geometry jg{journeyLayout.size};
        for (const JourneyLayout::Task &task : journeyLayout.tasks)
            jg.insidePoints += {task.labelPoint, task.scoreCenter, task.actorsPoint};
        for (const JourneyLayout::SectionBand &band : journeyLayout.sections)
            jg.insideRects.append(band.frame);
        jg.check("journey");

        KanbanBoard board;
        for (int i = make.count(5); i > 0; --i) {
            KanbanBoard::Column column{make.label(), {}};
            for (int c = make.count(6); c > 0; --c)
                column.cards.append({make.label(), make.maybe(), make.maybe()});
            board.columns.append(column);
        }
        const KanbanLayout kanbanLayout = layoutKanban(board, measure);
        Geometry kg{kanbanLayout.size};
        for (const KanbanLayout::Column &column : kanbanLayout.columns)
            kg.insideRects.append(column.headerFrame);
        for (const KanbanLayout::Card &card : kanbanLayout.cards) {
            kg.insideRects.append(card.frame);
            EXPECT_GE(card.lines.size(), 1);
            EXPECT_LE(card.lines.size(), 4);
        }
        kg.check("kanban");

        const std::function<MindmapNode(int)> tree = [&](int depth) {
            MindmapNode node{make.label(), {}};
            if (depth < 4) {
                for (int i = make.count(3); i > 0; --i)
                    node.children.append(tree(depth + 1));
            }
            return node;
        };
        const MindmapNode root = tree(0);
        const MindmapLayout mindmapLayout = layoutMindmap(root.label, root.children, measure);
        Geometry mg{mindmapLayout.size};
        for (const MindmapLayout::Node &node : mindmapLayout.nodes)
            mg.insideRects.append(node.frame);
        EXPECT_EQ(mindmapLayout.edges.size(), mindmapLayout.nodes.size() - 1);
        mg.check("mindmap");

        const std::function<TreemapNode(int)> valued = [&](int depth) {
            TreemapNode node{make.label(), make.value(), {}};
            if (depth < 3) {
                for (int i = make.count(4); i > 0; --i)
                    node.children.append(valued(depth + 1));
            }
            return node;
        };
        const TreemapNode top = valued(0);
        const TreemapLayout treemapLayout = layoutTreemap(top.label, top.children, measure, top.value);
        Geometry mapg{treemapLayout.size};
        for (const TreemapLayout::Cell &cell : treemapLayout.cells) {
            mapg.insideRects.append(cell.frame);
            EXPECT_GT(cell.frame.width(), 1);
            EXPECT_LT(cell.colorIndex, std::max<qsizetype>(top.children.size(), 1));
        }
        mapg.check("treemap");

        const std::function<TreeViewNode(int)> entry = [&](int depth) {
            TreeViewNode node{make.label(), make.maybe(), make.chance(50), {}};
            if (depth < 4) {
                for (int i = make.count(3); i > 0; --i)
                    node.children.append(entry(depth + 1));
            }
            return node;
        };
        TreeViewDiagram view;
        for (int i = make.count(3); i > 0; --i)
            view.roots.append(entry(0));
        const TreeViewLayout viewLayout = layoutTreeView(view, measure);
        Geometry vg{viewLayout.size};
        for (const TreeViewLayout::Row &row : viewLayout.rows)
            vg.insideRects += {row.frame, row.glyphFrame};
        for (const QList<QPointF> &connector : viewLayout.connectors)
            vg.insidePoints += connector;
        vg.check("tree view");
    });
}

TEST(ChartInvariants, GraphsAndMaps)
{
    const TextMeasure measure = fakeMeasure();
    runForSeedsAndScales([&](ModelMaker &make) {
        BlockDiagram block;
        block.columns = make.below(16) - 2;
        for (int i = make.count(20); i > 0; --i)
            block.blocks.append({make.id(), make.label(),
                                 BlockDiagram::Shape(make.below(4))});
        for (int i = make.count(20); i > 0; --i)
            block.edges.append({make.id(), make.id(), make.maybe()});
        const BlockLayout blockLayout = layoutBlock(block, measure);
        Geometry bg{blockLayout.size};
        for (const BlockLayout::Node &node : blockLayout.nodes)
            bg.insideRects.append(node.frame);
        for (const BlockLayout::Edge &edge : blockLayout.edges) {
            bg.insidePoints += edge.points;
            EXPECT_TRUE(edge.points.size() == 2 || edge.points.size() == 4 || edge.points.size() == 6);
        }
        if (blockLayout.size.width() < 3800 && blockLayout.size.height() < 3800)
            bg.check("block");

        RequirementDiagram requirement;
        for (int i = make.count(10); i > 0; --i) {
            RequirementDiagram::Requirement r;
            r.name = make.id();
            r.kind = RequirementDiagram::Kind(make.below(6));
            r.text = make.maybe();
            r.id = make.maybe();
            requirement.requirements.append(r);
        }
        for (int i = make.count(5); i > 0; --i)
            requirement.elements.append({make.id(), make.maybe(), make.maybe()});
        for (int i = make.count(15); i > 0; --i)
            requirement.relations.append({make.id(), make.id(),
                                          RequirementDiagram::RelationKind(make.below(7))});
        const RequirementLayout requirementLayout = layoutRequirement(requirement, measure);
        Geometry reqg{requirementLayout.size};
        for (const RequirementLayout::Box &box : requirementLayout.boxes) {
            reqg.insideRects.append(box.frame);
            EXPECT_EQ(box.colorIndex == 7, box.isElement);
        }
        for (const RequirementLayout::Edge &edge : requirementLayout.edges)
            reqg.insidePoints += edge.points;
        reqg.check("requirement");

        ArchitectureDiagram architecture;
        for (int i = make.count(6); i > 0; --i)
            architecture.groups.append({make.id(), make.label(), make.label()});
        for (int i = make.count(20); i > 0; --i)
            architecture.services.append({make.id(), make.label(), make.label(),
                                          make.chance(70) ? std::optional(make.id()) : std::nullopt,
                                          make.chance(15)});
        for (int i = make.count(20); i > 0; --i)
            architecture.edges.append(
                {make.id(),
                 make.chance(50) ? std::optional(ArchitectureDiagram::Side(make.below(4))) : std::nullopt,
                 make.id(),
                 make.chance(50) ? std::optional(ArchitectureDiagram::Side(make.below(4))) : std::nullopt,
                 make.chance(50)});
        DiagramSpacing spacing;
        spacing.setTextScale(effectiveTextScale());
        const ArchitectureLayout architectureLayout = layoutArchitecture(architecture, measure, spacing);
        EXPECT_EQ(architectureLayout.groups.size(), architecture.groups.size());
        Geometry ag{architectureLayout.size};
        for (const ArchitectureLayout::GroupBox &group : architectureLayout.groups)
            ag.insideRects.append(group.frame);
        for (const ArchitectureLayout::ServiceBox &service : architectureLayout.services) {
            ag.insideRects.append(service.frame);
            EXPECT_LE(service.colorIndex, architecture.groups.size());
        }
        for (const ArchitectureLayout::Edge &edge : architectureLayout.edges) {
            ag.insidePoints += edge.points;
            for (qsizetype i = 1; i < edge.points.size(); ++i)
                EXPECT_TRUE(edge.points[i].x() == edge.points[i - 1].x()
                            || edge.points[i].y() == edge.points[i - 1].y());
        }
        if (architectureLayout.size.width() < 3900 && architectureLayout.size.height() < 3900)
            ag.check("architecture");

        QList<C4Diagram::Element> elements;
        for (int i = make.count(16); i > 0; --i) {
            C4Diagram::Element e;
            e.alias = make.id();
            e.label = make.label();
            e.descr = make.maybe();
            e.technology = make.maybe();
            e.kind = C4Diagram::ElementKind(make.below(4));
            e.external = make.chance(30);
            elements.append(e);
        }
        QList<C4Diagram::Relation> relations;
        for (int i = make.count(20); i > 0; --i)
            relations.append({make.id(), make.id(), make.label(), make.maybe()});
        const C4Layout c4 = layoutC4(make.maybe(), elements, relations, measure);
        EXPECT_EQ(c4.boxes.size(), elements.size());
        Geometry cg{c4.size};
        for (const C4Layout::Box &box : c4.boxes) {
            cg.insideRects.append(box.frame);
            EXPECT_GE(box.titleLines.size(), 1);
        }
        for (const C4Layout::Edge &edge : c4.edges) {
            EXPECT_TRUE(edge.points.size() == 4 || edge.points.size() == 6);
            // A channel above the first row may lie above the drawing.
            cg.otherPoints += edge.points;
        }
        cg.check("c4");

        QList<QString> nodes;
        for (int i = make.count(15); i > 0; --i)
            nodes.append(make.id());
        QList<SankeyDiagram::Link> links;
        for (int i = make.count(25); i > 0; --i)
            links.append({make.id(), make.id(), make.value()});
        const SankeyLayout sankey = layoutSankey(nodes, links, measure);
        EXPECT_EQ(sankey.nodes.size(), nodes.size());
        Geometry sg{sankey.size};
        for (const SankeyLayout::Node &node : sankey.nodes)
            sg.otherRects.append(node.rect);
        for (const SankeyLayout::Link &link : sankey.links) {
            sg.otherPoints += link.route;
            EXPECT_LT(link.colorIndex, nodes.size());
        }
        sg.check("sankey");

        QList<SwimlaneDiagram::Lane> lanes;
        for (int i = make.count(4); i > 0; --i)
            lanes.append({make.id(), make.label()});
        QList<SwimlaneDiagram::Node> laneNodes;
        for (int i = make.count(14); i > 0; --i)
            laneNodes.append({make.id(), make.label(), Flowchart::NodeShape(make.below(16)), make.id()});
        QList<SwimlaneDiagram::Edge> laneEdges;
        for (int i = make.count(18); i > 0; --i)
            laneEdges.append({make.id(), make.id(), make.maybe(), make.chance(30)});
        const SwimlaneLayout swimlane = layoutSwimlane(lanes, laneNodes, laneEdges, measure);
        EXPECT_EQ(swimlane.lanes.size(), lanes.size());
        Geometry lg{swimlane.size};
        for (const SwimlaneLayout::Lane &lane : swimlane.lanes)
            lg.insideRects.append(lane.band);
        for (const SwimlaneLayout::Node &node : swimlane.nodes)
            lg.insideRects.append(node.frame);
        for (const SwimlaneLayout::Edge &edge : swimlane.edges) {
            EXPECT_EQ(edge.label.has_value(), edge.labelCenter.has_value());
            // Routes below the boxes of the last lane reach into the bottom margin and past it.
            lg.otherPoints += edge.points;
        }
        lg.check("swimlane");

        WardleyMap wardley;
        for (int i = make.count(15); i > 0; --i)
            wardley.components.append({make.id(), make.fraction(), make.fraction(), make.chance(20),
                                       make.chance(20), std::nullopt});
        for (int i = make.count(15); i > 0; --i)
            wardley.links.append({make.id(), make.id(), make.chance(50)});
        for (int i = make.count(5); i > 0; --i)
            wardley.evolves.append({make.id(), make.fraction()});
        for (int i = make.count(3); i > 0; --i)
            wardley.notes.append({make.label(), make.fraction(), make.fraction()});
        const WardleyLayout wardleyLayout = layoutWardley(wardley, measure);
        Geometry wg{wardleyLayout.size, {wardleyLayout.plotFrame}};
        for (const WardleyLayout::Node &node : wardleyLayout.nodes) {
            wg.insidePoints.append(node.center);
            wg.otherRects.append(node.labelFrame);
        }
        wg.check("wardley");
    });
}

TEST(ChartInvariants, SequencesFrameworksAndSets)
{
    const TextMeasure measure = fakeMeasure();
    runForSeedsAndScales([&](ModelMaker &make) {
        using Event = SequenceDiagram::Event;
        SequenceDiagram sequence;
        for (int i = make.count(6); i > 0; --i)
            sequence.participants.append({make.id(), make.label(), false,
                                          SequenceDiagram::Participant::Kind(make.below(8))});
        for (int i = make.count(10); i > 0; --i) {
            SequenceDiagram::Message m;
            m.from = make.id();
            m.to = make.id();
            m.text = make.label();
            m.activatesTarget = make.chance(20);
            m.deactivatesSender = make.chance(20);
            sequence.messages.append(m);
        }
        for (int i = make.count(3); i > 0; --i)
            sequence.notes.append({SequenceDiagram::Note::Position(make.below(3)), {make.id(), make.id()},
                                   make.label(), make.below(12) - 1});
        for (int i = make.count(3); i > 0; --i)
            sequence.fragments.append({SequenceDiagram::Fragment::Kind(make.below(7)), make.maybe()});
        if (make.chance(60)) {
            for (int i = make.count(25); i > 0; --i) {
                const qint64 index = make.below(14) - 2;
                switch (make.below(9)) {
                case 0: sequence.events.append({Event::Message{index}}); break;
                case 1: sequence.events.append({Event::Note{index}}); break;
                case 2: sequence.events.append({Event::Open{index}}); break;
                case 3: sequence.events.append({Event::Divider{index, make.maybe()}}); break;
                case 4: sequence.events.append({Event::Close{index}}); break;
                case 5: sequence.events.append({Event::Activate{make.id()}}); break;
                case 6: sequence.events.append({Event::Deactivate{make.id()}}); break;
                case 7: sequence.events.append({Event::Create{make.id()}}); break;
                default: sequence.events.append({Event::Destroy{make.id()}}); break;
                }
            }
        }
        for (int i = make.count(2); i > 0; --i)
            sequence.boxes.append({make.maybe(), {make.id(), make.id()}});
        const SequenceLayout sequenceLayout = layoutSequence(sequence, measure);
        EXPECT_EQ(sequenceLayout.heads.size(), sequence.participants.size());
        Geometry seq{sequenceLayout.size};
        for (const SequenceLayout::Head &head : sequenceLayout.heads)
            seq.insideRects.append(head.frame);
        for (const SequenceLayout::Arrow &arrow : sequenceLayout.arrows)
            seq.insidePoints += {QPointF(arrow.fromX, arrow.y), QPointF(arrow.toX, arrow.y)};
        for (const SequenceLayout::NoteBox &note : sequenceLayout.notes)
            seq.insideRects.append(note.frame);
        for (const SequenceLayout::Bar &bar : sequenceLayout.bars) {
            seq.insidePoints += {QPointF(bar.x, bar.top), QPointF(bar.x, bar.bottom)};
            EXPECT_GE(bar.depth, 0);
        }
        for (const SequenceLayout::Frame &frame : sequenceLayout.frames)
            seq.otherRects.append(frame.rect);
        seq.check("sequence");

        QMap<CynefinDiagram::Domain, QList<QString>> items;
        for (int i = make.count(12); i > 0; --i)
            items[CynefinDiagram::Domain(make.below(5))].append(make.label());
        QList<CynefinDiagram::Transition> transitions;
        for (int i = make.count(6); i > 0; --i)
            transitions.append({CynefinDiagram::Domain(make.below(5)), CynefinDiagram::Domain(make.below(5)),
                                make.maybe()});
        const CynefinLayout cynefin = layoutCynefin(make.maybe(), items, transitions);
        Geometry cyn{cynefin.size};
        for (const CynefinLayout::Quadrant &quadrant : cynefin.quadrants) {
            cyn.insideRects.append(quadrant.frame);
            for (const CynefinLayout::Item &item : quadrant.items)
                cyn.insidePoints.append(item.center);
        }
        for (const CynefinLayout::Transition &transition : cynefin.transitions)
            cyn.insidePoints += {transition.from, transition.to, transition.labelCenter};
        cyn.check("cynefin");

        QList<EventModelingDiagram::Frame> frames;
        for (int i = make.count(12); i > 0; --i)
            frames.append({qint64(make.below(9)) - 3, EventModelingDiagram::Kind(make.below(5)), make.label()});
        const EventModelingLayout events = layoutEventModeling(frames, measure);
        Geometry ev{events.size};
        for (const EventModelingLayout::Frame &frame : events.frames)
            ev.insideRects.append(frame.frame);
        for (const QList<QPointF> &connector : events.connectors)
            ev.insidePoints += connector;
        EXPECT_EQ(events.connectors.size(), std::max<qsizetype>(frames.size() - 1, 0));
        ev.check("event modeling");

        IshikawaDiagram fish;
        fish.problem = make.label();
        for (int i = make.count(7); i > 0; --i) {
            IshikawaDiagram::Cause cause{make.label(), {}};
            for (int j = make.count(4); j > 0; --j)
                cause.subCauses.append(make.label());
            fish.causes.append(cause);
        }
        const IshikawaLayout fishLayout = layoutIshikawa(fish, measure);
        Geometry fg{fishLayout.size, {fishLayout.headFrame}, {fishLayout.spineStart, fishLayout.spineEnd}};
        for (const IshikawaLayout::Rib &rib : fishLayout.ribs) {
            fg.insidePoints += {rib.from, rib.to, rib.labelCenter};
            for (const IshikawaLayout::Twig &twig : rib.twigs)
                fg.insidePoints += {twig.from, twig.to, twig.labelCenter};
        }
        fg.check("ishikawa");

        VennDiagram venn;
        for (int i = make.count(8); i > 0; --i)
            venn.sets.append({make.id(), make.maybe(), make.value()});
        for (int i = make.count(4); i > 0; --i)
            venn.overlaps.append({{make.id(), make.id()}, make.label()});
        const VennLayout vennLayout = layoutVenn(venn);
        Geometry vn{vennLayout.size};
        for (const VennLayout::Circle &circle : vennLayout.circles) {
            vn.insideRects.append(QRectF(circle.center.x() - circle.radius, circle.center.y() - circle.radius,
                                         2 * circle.radius, 2 * circle.radius));
            vn.insidePoints.append(circle.labelCenter);
        }
        for (const VennLayout::RegionLabel &label : vennLayout.regionLabels)
            vn.otherPoints.append(label.center);
        vn.check("venn");

        GitGraph git;
        git.branches = {u"main"_qs, u"dev"_qs, u"main"_qs};
        for (int i = make.count(15); i > 0; --i) {
            GitGraph::Commit c;
            c.id = make.label();
            c.branch = make.chance(80) ? git.branches[make.below(3)] : u"other"_qs;
            c.hasExplicitID = make.chance(50);
            if (make.chance(30))
                c.tag = make.label();
            for (int p = make.count(2); p > 0; --p)
                c.parents.append(make.below(20) - 3);
            git.commits.append(c);
        }
        const GitGraphLayout gitLayout = layoutGitGraph(git, measure);
        Geometry gg{gitLayout.size};
        for (const GitGraphLayout::Commit &commit : gitLayout.commits) {
            gg.insidePoints.append(commit.center);
            EXPECT_EQ(commit.label.has_value(), commit.labelCenter.has_value());
            EXPECT_LT(commit.colorIndex, 3);
        }
        for (const GitGraphLayout::Edge &edge : gitLayout.edges)
            gg.insidePoints += {edge.from, edge.to};
        gg.check("git graph");

        ZenUML zen;
        for (int i = make.count(6); i > 0; --i)
            zen.participants.append({make.id(), make.label(), ZenUML::ParticipantKind(make.below(6))});
        for (int i = make.count(12); i > 0; --i)
            zen.messages.append({make.id(), make.id(), make.label(), make.chance(30)});
        const ZenUMLLayout zenLayout = layoutZenUML(zen, measure);
        Geometry zg{zenLayout.size};
        for (const ZenUMLLayout::Participant &participant : zenLayout.participants)
            zg.insideRects.append(participant.frame);
        for (const ZenUMLLayout::Arrow &arrow : zenLayout.arrows)
            zg.insidePoints += {QPointF(arrow.fromX, arrow.y), QPointF(arrow.toX, arrow.y)};
        // Past 3999 points the size is capped and the geometry left as it is.
        if (zenLayout.size.width() < 3999 && zenLayout.size.height() < 3999)
            zg.check("zenuml");
    });
}

} // namespace chartinvariants_test
