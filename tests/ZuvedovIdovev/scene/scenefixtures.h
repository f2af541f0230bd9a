#pragma once

#include "ZuvedovIdovev/scene/renderscenebuilders.h"

// Small hand-made layouts of every kind, shared by the render scene and diagram scene tables.
// Each holds the items its builders draw differently: empty and multi-line labels, optional
// parts present and absent, several palette indices.
namespace SceneFixtures {

using namespace ZuvedovIdovev;
using Shape = Flowchart::NodeShape;

inline FlowchartLayout flowchart()
{
    FlowchartLayout l;
    l.size = {300, 200};
    l.containers = {{u"g2"_qs, u"Inner"_qs, {20, 20, 200, 150}, 1}, {u"g1"_qs, QString(), {10, 10, 280, 180}, 0}};
    l.nodes = {{u"A"_qs, u"Start"_qs, Shape::diamond, {40, 40, 80, 40}},
               {u"B"_qs, u"Two<br>lines"_qs, Shape::cylinder, {40, 120, 100, 40}},
               {u"E"_qs, u"end"_qs, Shape::stateEnd, {200, 40, 8, 8}},
               {u"F"_qs, u"flag"_qs, Shape::asymmetric, {150, 120, 100, 40}}};
    l.edges = {FlowchartLayout::PlacedEdge({80, 80}, {80, 120}, QList<QPointF>{{80, 80}, {80, 120}}, u"yes"_qs, false,
                                           true, false, Flowchart::Edge::Head::arrow, false, false, std::nullopt),
               FlowchartLayout::PlacedEdge({0, 0}, {0, 10}, QList<QPointF>{{0, 0}, {0, 10}}, std::nullopt, true, true,
                                           true, Flowchart::Edge::Head::cross, true, false, std::nullopt),
               FlowchartLayout::PlacedEdge({0, 0}, {30, 20}, QList<QPointF>{{0, 0}, {0, 20}, {30, 20}}, u"hidden"_qs,
                                           false, true, false, Flowchart::Edge::Head::circle, false, true, std::nullopt),
               FlowchartLayout::PlacedEdge({0, 0}, {30, 20}, QList<QPointF>{{0, 0}, {0, 20}, {30, 20}}, u"o"_qs, false,
                                           true, false, Flowchart::Edge::Head::circle, false, false, QPointF(5, 5))};
    return l;
}

inline SequenceLayout sequence()
{
    SequenceLayout l;
    l.size = {400, 300};
    l.heads = {{u"Alice"_qs, {20, 20, 60, 30}, true, u"actor"_qs, std::nullopt, false},
               {u"Bob"_qs, {150, 20, 60, 30}, false, u"participant"_qs, 200.0, true},
               {u"DB"_qs, {280, 20, 60, 30}, false, u"database"_qs, std::nullopt, false}};
    l.lifelineBottom = 280;
    using Head = SequenceDiagram::Message::ArrowHead;
    l.arrows = {{50, 180, 100, u"hello<br>there"_qs, false, false, Head::both, 7},
                {180, 220, 140, u"self"_qs, true, true, Head::open, std::nullopt},
                {310, 180, 170, QString(), false, false, Head::cross, std::nullopt}};
    l.notes = {{u"n1\\nn2"_qs, {200, 200, 80, 40}}};
    l.frames = {{u"loop"_qs, u"retry"_qs, {10, 60, 300, 100}, {{110, u"else"_qs}}}, {u"rect"_qs, u"x"_qs, {5, 5, 10, 10}, {}}};
    l.bars = {{180, 1, 90, 92}};
    l.boxBands = {{u"Team"_qs, {10, 10, 220, 280}, 1}};
    return l;
}

inline StateLayout state()
{
    StateLayout l;
    l.size = {300, 200};
    l.containers = {{u"Inner"_qs, {20, 20, 100, 80}, 20, 1}, {QString(), {10, 10, 200, 150}, 0, 0}};
    using Kind = StateLayout::NodeKind;
    l.nodes = {{u"s"_qs, u"Idle"_qs, Kind::simple, {30, 50, 60, 30}}, {u"b"_qs, u"x"_qs, Kind::start, {150, 20, 10, 10}},
               {u"e"_qs, u"x"_qs, Kind::end, {150, 100, 20, 20}}, {u"t"_qs, u"x"_qs, Kind::end, {180, 100, 8, 8}},
               {u"c"_qs, u"?"_qs, Kind::choice, {200, 50, 20, 20}}, {u"f"_qs, u""_qs, Kind::fork, {100, 140, 60, 6}}};
    l.edges = {{{0, 0}, {10, 30}, {{0, 0}, {10, 0}, {10, 30}}, u"go"_qs, std::nullopt},
               {{0, 0}, {5, 5}, {}, std::nullopt, std::nullopt}};
    return l;
}

inline ClassLayout classes()
{
    ClassLayout l;
    l.size = {300, 200};
    l.boxes = {{u"A"_qs, u"A<T>"_qs, {u"+x"_qs}, {u"+f()"_qs, u"+g()"_qs}, {10, 10, 100, 80}, 20, 15},
               {u"B"_qs, u"B"_qs, {}, {}, {150, 10, 100, 30}, 20, 15}};
    using Kind = ClassDiagram::RelationKind;
    l.edges = {{{0, 50}, {100, 50}, {{0, 50}, {100, 50}}, Kind::inheritance, u"is"_qs, std::nullopt},
               {{0, 50}, {100, 50}, {{0, 50}, {100, 50}}, Kind::composition, std::nullopt, std::nullopt},
               {{0, 50}, {100, 50}, {{0, 50}, {100, 50}}, Kind::dependency, QString(), QPointF(1, 2)},
               {{0, 50}, {100, 50}, {}, Kind::link, std::nullopt, std::nullopt}};
    return l;
}

inline ERLayout er()
{
    ERLayout l;
    l.size = {300, 200};
    using Key = ERDiagram::Attribute::Key;
    l.boxes = {{u"CAR"_qs, {{u"string"_qs, u"id"_qs, {Key::primary, Key::foreign}}, {u"int"_qs, u"n"_qs, {}}},
                {10, 10, 140, 70}, 20, 20}};
    using Card = ERDiagram::Cardinality;
    l.edges = {{{0, 0}, {100, 0}, {{0, 0}, {100, 0}}, Card::one, Card::zeroOrMore, u"has"_qs, false, std::nullopt},
               {{0, 0}, {0, 100}, {{0, 0}, {0, 100}}, Card::zeroOrOne, Card::oneOrMore, QString(), true, std::nullopt}};
    return l;
}

inline GanttLayout gantt()
{
    GanttLayout l;
    l.size = {400, 200};
    l.title = u"Plan"_qs;
    l.sections = {{u"Build"_qs, {0, 40, 400, 60}, 1}};
    l.ticks = {{120, u"Jan 1"_qs, 30, 180}, {200, QString(), 30, 180}};
    using Status = GanttChart::Status;
    l.bars = {{u"Design"_qs, {120, 50, 60, 20}, {110, 60}, false, Status::critical},
              {u"Ship"_qs, {200, 80, 12, 12}, {190, 86}, true, Status::critical},
              {QString(), {120, 100, 40, 20}, {110, 110}, false, Status::active},
              {u"Old"_qs, {120, 130, 40, 20}, {110, 140}, false, Status::done}};
    return l;
}

inline JourneyLayout journey()
{
    JourneyLayout l;
    l.size = {400, 200};
    l.title = QString();
    l.scoreDiameter = 20;
    l.sections = {{u"Go"_qs, {0, 30, 200, 150}, 0}, {QString(), {200, 30, 200, 150}, 1}};
    l.tasks = {{u"Walk"_qs, {30, 100}, 5, {20, 60}, u"Me"_qs, {30, 120}}, {u"Run"_qs, {230, 100}, 0, {220, 60}, QString(), {0, 0}},
               {u"Sit"_qs, {230, 140}, 3, {220, 160}, QString(), {0, 0}}};
    return l;
}

inline TimelineLayout timeline()
{
    TimelineLayout l;
    l.size = {400, 200};
    l.title = u"History"_qs;
    l.spineX = 100;
    l.spineTop = 40;
    l.spineBottom = 180;
    l.sections = {{u"Early"_qs, {0, 30, 400, 80}, -1}};
    l.periods = {{u"Q1"_qs, {90, 80}, {100, 80}, {{u"Start"_qs, {120, 65, 100, 30}, 0}, {QString(), {230, 65, 50, 30}, 1}}},
                 {QString(), {90, 150}, {100, 150}, {}}};
    return l;
}

inline MindmapLayout mindmap()
{
    MindmapLayout l;
    l.size = {300, 200};
    l.nodes = {{u"Root"_qs, {10, 80, 60, 30}, 0, 0}, {u"Idea"_qs, {150, 40, 60, 24}, 1, 2}, {QString(), {150, 140, 60, 24}, 2, -1}};
    l.edges = {{{70, 95}, {150, 52}, 2}, {{70, 95}, {60, 152}, 0}};
    return l;
}

inline GitGraphLayout gitGraph()
{
    GitGraphLayout l;
    l.size = {300, 120};
    l.commits = {{{20, 30}, 0, u"c1"_qs, u"init"_qs, QPointF(20, 50), u"v1"_qs, false},
                 {{80, 70}, 1, u"c2"_qs, u"x"_qs, std::nullopt, std::nullopt, true}};
    l.edges = {{{20, 30}, {60, 30.3}, 0}, {{20, 30}, {80, 70}, 1}};
    l.laneLabels = {{u"main"_qs, {2, 30}, 0}, {QString(), {2, 70}, 1}};
    return l;
}

inline PieLayout pie()
{
    PieLayout l;
    l.size = {400, 300};
    l.center = {150, 160};
    l.radius = 100;
    l.title = u"Pets"_qs;
    constexpr double pi = 3.141592653589793;
    l.slices = {{u"Cats"_qs, 4, 0.4, -pi / 2, -pi / 2 + 0.4 * 2 * pi, 0},
                {u"Dogs"_qs, 1, 0.125, -pi / 2 + 0.8 * pi, -pi / 2 + 0.8 * pi + pi / 8, 1}};
    l.legendOrigin = {300, 50};
    return l;
}

inline QuadrantLayout quadrant()
{
    QuadrantLayout l;
    l.size = {300, 300};
    l.title = u"Q"_qs;
    l.plotRect = {50, 50, 200, 200};
    l.dotRadius = 4;
    l.points = {{u"P"_qs, {100, 100}, {108, 100}}, {QString(), {200, 200}, {208, 200}}};
    l.quadrantRects = {{150, 50, 100, 100}, {50, 50, 100, 100}, {50, 150, 100, 100}, {150, 150, 100, 100}, {0, 0, 1, 1}};
    l.quadrantLabels = {{u"Q1"_qs, {200, 60}}};
    l.xAxisLabels = {{u"low"_qs, {100, 265}}};
    l.yAxisLabels = {{u"high"_qs, {35, 100}}};
    return l;
}

inline PacketLayout packet()
{
    PacketLayout l;
    l.size = {300, 100};
    l.title = u"TCP"_qs;
    using Mode = PacketLayout::LabelMode;
    l.segments = {{u"Source Port"_qs, Mode::horizontal, {0, 30, 160, 30}, 0, 15, 0},
                  {u"F"_qs, Mode::vertical, {160, 30, 10, 30}, 16, 16, 1},
                  {u"tiny"_qs, Mode::none, {170, 30, 5, 30}, 17, 18, 2}};
    return l;
}

inline XYChartLayout xyChart()
{
    XYChartLayout l;
    l.size = {300, 200};
    l.title = u"Sales"_qs;
    l.plotRect = {50, 30, 220, 140};
    l.bars = {{{60, 100, 20, 70}, 0}, {{90, 80, 20, 90}, 3}};
    l.lines = {{{{70, 90}, {100, 60}}, 1}, {{{150, 50}}, 2}};
    l.xLabels = {{u"Jan"_qs, {70, 180}}, {QString(), {100, 180}}};
    l.yLabels = {{u"10"_qs, {48, 120}}, {QString(), {48, 60}}};
    l.yAxisTitle = XYChartLayout::Label{u"Revenue"_qs, {15, 100}};
    l.xAxisTitle = XYChartLayout::Label{QString(), {160, 195}};
    return l;
}

inline KanbanLayout kanban()
{
    KanbanLayout l;
    l.size = {300, 200};
    l.columns = {{u"Todo"_qs, {10, 10, 120, 30}, 0}, {QString(), {150, 10, 120, 30}, 1}};
    l.cards = {{{u"a"_qs, QString(), u"c"_qs}, u"T-12"_qs, {10, 100, 120, 70}, 0}, {{u"Fix"_qs}, std::nullopt, {150, 50, 120, 40}, 1}};
    return l;
}

inline RadarLayout radar()
{
    RadarLayout l;
    l.size = {300, 300};
    l.title = u"Skills"_qs;
    l.center = {150, 150};
    l.rings = {{{{150, 100}, {200, 150}, {150, 200}}}};
    l.spokes = {{{150, 70}, u"Speed"_qs, {150, 60}}, {{230, 150}, QString(), {240, 150}}};
    l.curves = {{{{150, 110}, {190, 150}}, 1}};
    l.legend = {{u"Me"_qs, {20, 280}, {30, 280}, 1}, {QString(), {60, 280}, {70, 280}, 2}};
    return l;
}

inline TreemapLayout treemap()
{
    TreemapLayout l;
    l.size = {300, 200};
    l.cells = {{u"Sales"_qs, 10, {10.7, 20.2, 200, 120}, 0, false, 1}, {u"Small"_qs, 2.5, {10, 20, 40, 40}, 1, true, 2},
               {u"Big"_qs, 42, {60, 40, 100, 60}, 1, true, 2}, {u"Deep"_qs, 3.14159, {60, 110, 140, 44}, 2, false, 2}};
    return l;
}

inline TreeViewLayout treeView()
{
    TreeViewLayout l;
    l.size = {300, 100};
    l.rows = {{u"src"_qs, u"code"_qs, true, 0, {10, 20, 16, 14}, {30, 27}, QPointF(180, 27), {10, 18, 280, 18}},
              {u"main.cpp"_qs, std::nullopt, false, 1, {10, 40, 16, 14}, {30, 47}, std::nullopt, {10, 38, 280, 18}}};
    l.connectors = {{{18, 34}, {18, 47}, {10, 47}}, {{5, 5}}};
    return l;
}

inline VennLayout venn()
{
    VennLayout l;
    l.size = {300, 200};
    l.circles = {{u"A"_qs, u"Apples"_qs, {100, 80}, 50, 0, {80, 80}}, {u"B"_qs, std::nullopt, {160, 80}, 50, 2, {180, 80}}};
    l.regionLabels = {{u"both"_qs, {130, 80}}, {QString(), {130, 120}}};
    return l;
}

inline CynefinLayout cynefin()
{
    CynefinLayout l;
    l.size = {400, 400};
    l.title = QString();
    l.quadrants = {{u"complex"_qs, u"Complex"_qs, u"probe"_qs, {0, 0, 200, 200}, 0, {{u"item"_qs, {100, 100}}}},
                   {u"clear"_qs, QString(), QString(), {200, 200, 200, 200}, 1, {}}};
    l.center = CynefinLayout::Quadrant{u"confused"_qs, u"Confused"_qs, u"?"_qs, {150, 150, 100, 100}, 3, {{u"c"_qs, {200, 220}}}};
    l.transitions = {{{100, 150}, {300, 250}, QString(), {200, 200}}, {{300, 100}, {100, 300}, std::nullopt, {0, 0}}};
    return l;
}

inline WardleyLayout wardley()
{
    WardleyLayout l;
    l.size = {600, 400};
    l.title = QString();
    l.plotFrame = {100, 40, 450, 300};
    l.bands = {{100, u"Genesis"_qs}, {250, u"Custom Built"_qs}};
    l.nodes = {{u"Cup"_qs, {200, 150}, false, true, u"build"_qs, {210, 143, 60, 14}},
               {u"User"_qs, {300, 60}, true, false, std::nullopt, {310, 53, 40, 14}}};
    l.links = {{{300, 60}, {200, 150}, false}, {{200, 150}, {400, 300}, true}};
    l.evolves = {{{200, 150}, {350, 150}}};
    l.notes = {{u"note"_qs, {450, 100}}};
    return l;
}

inline IshikawaLayout ishikawa()
{
    IshikawaLayout l;
    l.size = {400, 200};
    l.spineStart = {10, 100};
    l.spineEnd = {300, 100};
    l.headFrame = {300, 80, 90, 40};
    l.problem = u"Late"_qs;
    l.ribs = {{u"People"_qs, {100, 30}, {150, 100}, {100, 20}, true, 1,
               {{{110, 50}, {130, 50}, u"tired"_qs, {100, 50}}, {{115, 60}, {135, 60}, QString(), {105, 60}}}}};
    return l;
}

inline EventModelingLayout eventModeling()
{
    EventModelingLayout l;
    l.size = {400, 300};
    l.lanes = {{u"UI"_qs, {0, 0, 400, 100}}, {QString(), {0, 100, 400, 100}}, {u"Events"_qs, {0, 200, 400, 100}}};
    l.frames = {{u"Form"_qs, u"ui"_qs, {20, 20, 80, 50}, 0}, {u"Saved"_qs, u"event"_qs, {150, 220, 80, 50}, 2}};
    l.connectors = {{{100, 45}, {190, 45}, {190, 220}}, {{5, 5}}};
    return l;
}

inline SwimlaneLayout swimlane()
{
    SwimlaneLayout l;
    l.size = {400, 200};
    l.lanes = {{u"Ops"_qs, {0, 0, 400, 100}}, {QString(), {0, 100, 400, 100}}};
    l.nodes = {{u"a"_qs, u"Ask"_qs, Shape::stadium, {40, 30, 80, 30}}, {u"b"_qs, QString(), Shape::cylinder, {200, 130, 80, 40}}};
    l.edges = {{{{120, 45}, {240, 45}, {240, 130}}, u"go"_qs, true, QPointF(180, 45)}, {{{1, 1}}, u"x"_qs, false, QPointF(1, 1)},
               {{{120, 50}, {200, 150}}, u"nowhere"_qs, false, std::nullopt}};
    return l;
}

inline SankeyLayout sankey()
{
    SankeyLayout l;
    l.size = {300, 200};
    l.nodes = {{u"In"_qs, {0, 0, 10, 100}, 0, {30, 50}}, {QString(), {200, 50, 10, 50}, 1, {230, 75}}};
    l.links = {{{10, 0}, {10, 50}, {110, 50}, {110, 100}, 0, {{10, 25}, {110, 75}}}};
    return l;
}

inline RequirementLayout requirement()
{
    RequirementLayout l;
    l.size = {400, 300};
    l.boxes = {{{10, 10, 150, 100}, u"<<Requirement>>"_qs, u"R1"_qs, {u"Id: 1"_qs, u"Risk: low"_qs}, false, 0},
               {{200, 10, 150, 60}, u"<<Element>>"_qs, u"E"_qs, {}, true, 1}};
    l.edges = {{{{160, 40}, {200, 40}}, u"satisfies"_qs, {180, 40}},
               {{{1, 1}}, u"lone"_qs, {1, 1}},
               {{{160, 60}, {200, 60}}, QString(), {180, 60}}};
    return l;
}

inline ZenUMLLayout zenUML()
{
    ZenUMLLayout l;
    l.size = {300, 200};
    l.title = u"Z"_qs;
    l.participants = {{{10, 30, 80, 40}, u"A"_qs, u"<<svc>>"_qs, 50, 70, 190, 0}, {{150, 30, 80, 40}, u"B"_qs, std::nullopt, 190, 70, 190, 1}};
    l.arrows = {{50, 190, 100, u"call"_qs, false, 0}, {190, 230, 130, u"loop"_qs, true, 20}, {50, 190, 170, QString(), false, 0}};
    return l;
}

inline C4Layout c4()
{
    C4Layout l;
    l.size = {300, 200};
    l.title = u"Ctx"_qs;
    l.boxes = {{{20, 40, 120, 100}, u"[Person]"_qs, {u"User"_qs}, {u"A user"_qs}, true, true, 0},
               {{180, 40, 100, 60}, u"[System]"_qs, {}, {}, false, false, 1}};
    l.edges = {{{{140, 80}, {180, 80}}, u"uses"_qs, {160, 70}}, {{{5, 5}}, u"lone"_qs, {5, 5}}};
    return l;
}

inline ArchitectureLayout architecture()
{
    ArchitectureLayout l;
    l.size = {300, 200};
    l.groups = {{{10, 10, 200, 150}, {20, 25}, u"Cloud"_qs, u"cloud"_qs, 0}, {{220, 10, 70, 70}, {230, 25}, QString(), u"x"_qs, 1}};
    l.services = {{{30, 50, 80, 40}, u"DB"_qs, u"database"_qs, false, 1}, {{150, 60, 20, 20}, u"j"_qs, QString(), true, 0},
                  {{30, 110, 80, 30}, u"API"_qs, QString(), false, -1}};
    l.edges = {{{{110, 70}, {150, 70}}, true}, {{{110, 125}, {160, 125}, {160, 80}}, false}, {{{1, 1}}, true}};
    return l;
}

inline BlockLayout block()
{
    BlockLayout l;
    l.size = {300, 200};
    using BShape = BlockDiagram::Shape;
    l.nodes = {{{10, 10, 80, 20}, u"a"_qs, BShape::rounded, 0}, {{100, 10, 80, 40}, u"b"_qs, BShape::circle, 1},
               {{190, 10, 80, 40}, u"gap"_qs, BShape::space, 2}, {{10, 100, 80, 50}, QString(), BShape::rectangle, 2}};
    l.edges = {{{{90, 20}, {100, 30}}, u"x"_qs}, {{{1, 1}}, u"lone"_qs}};
    return l;
}

} // namespace SceneFixtures
