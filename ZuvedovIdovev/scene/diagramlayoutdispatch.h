#pragma once

#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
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
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/model/architecturediagram.h"
#include "ZuvedovIdovev/model/blockdiagram.h"
#include "ZuvedovIdovev/model/c4diagram.h"
#include "ZuvedovIdovev/model/cynefindiagram.h"
#include "ZuvedovIdovev/model/eventmodelingdiagram.h"
#include "ZuvedovIdovev/model/ganttchart.h"
#include "ZuvedovIdovev/model/gitgraph.h"
#include "ZuvedovIdovev/model/ishikawadiagram.h"
#include "ZuvedovIdovev/model/kanbanboard.h"
#include "ZuvedovIdovev/model/mindmap.h"
#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/model/radarchart.h"
#include "ZuvedovIdovev/model/requirementdiagram.h"
#include "ZuvedovIdovev/model/sankeydiagram.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/swimlanediagram.h"
#include "ZuvedovIdovev/model/timeline.h"
#include "ZuvedovIdovev/model/treemap.h"
#include "ZuvedovIdovev/model/treeviewdiagram.h"
#include "ZuvedovIdovev/model/userjourney.h"
#include "ZuvedovIdovev/model/venndiagram.h"
#include "ZuvedovIdovev/model/wardleymap.h"
#include "ZuvedovIdovev/model/xychart.h"
#include "ZuvedovIdovev/model/zenuml.h"
#include "ZuvedovIdovev/parse/mermaiddiagram.h"

namespace ZuvedovIdovev::DiagramLayoutEngine {

// The one per-kind dispatch of the scene entries: lays the diagram out with its kind's layout
// and hands the result to `builder`. Flowchart, state, class, ER and architecture layouts take
// the spacing (and apply its text scale themselves); the others only the measure. `fallback`
// is returned for a diagram whose box holds no model of its kind.
template<typename Result, typename Builder>
Result layoutAndBuild(const MermaidDiagram &diagram, const TextMeasure &measure,
                      const DiagramSpacing &spacing, Builder &&builder, Result fallback)
{
    using Kind = MermaidDiagram::Kind;
    auto with = [&]<typename Model>(auto &&layout) -> Result {
        const Model *model = diagram.model<Model>();
        if (!model)
            return fallback;
        return builder(layout(*model));
    };
    switch (diagram.kind()) {
    case Kind::flowchart:
        return with.template operator()<Flowchart>(
            [&](const Flowchart &m) { return layoutFlowchart(m, measure, spacing); });
    case Kind::sequence:
        return with.template operator()<SequenceDiagram>(
            [&](const SequenceDiagram &m) { return layoutSequence(m, measure); });
    case Kind::pie:
        return with.template operator()<PieChart>(
            [&](const PieChart &m) { return layoutPie(m, measure); });
    case Kind::classDiagram:
        return with.template operator()<ClassDiagram>([&](const ClassDiagram &m) {
            return layoutClass(m.classes, m.relations, measure, spacing);
        });
    case Kind::er:
        return with.template operator()<ERDiagram>([&](const ERDiagram &m) {
            return layoutER(m.entities, m.relations, measure, spacing);
        });
    case Kind::state:
        return with.template operator()<StateDiagram>([&](const StateDiagram &m) {
            return layoutState(m.direction, m.nodes, m.edges, measure, spacing);
        });
    case Kind::gantt:
        return with.template operator()<GanttChart>(
            [&](const GanttChart &m) { return layoutGantt(m, measure); });
    case Kind::timeline:
        return with.template operator()<Timeline>(
            [&](const Timeline &m) { return layoutTimeline(m, measure); });
    case Kind::mindmap:
        return with.template operator()<Mindmap>([&](const Mindmap &m) {
            return layoutMindmap(m.root.label, m.root.children, measure);
        });
    case Kind::journey:
        return with.template operator()<UserJourney>(
            [&](const UserJourney &m) { return layoutJourney(m, measure); });
    case Kind::quadrant:
        return with.template operator()<QuadrantChart>(
            [&](const QuadrantChart &m) { return layoutQuadrant(m, measure); });
    case Kind::packet:
        return with.template operator()<PacketDiagram>(
            [&](const PacketDiagram &m) { return layoutPacket(m, measure); });
    case Kind::xychart:
        return with.template operator()<XYChart>([&](const XYChart &m) { return layoutXYChart(m); });
    case Kind::kanban:
        return with.template operator()<KanbanBoard>(
            [&](const KanbanBoard &m) { return layoutKanban(m, measure); });
    case Kind::radar:
        return with.template operator()<RadarChart>(
            [&](const RadarChart &m) { return layoutRadar(m, measure); });
    case Kind::treemap:
        return with.template operator()<Treemap>([&](const Treemap &m) {
            return layoutTreemap(m.root.label, m.root.children, measure, m.root.value);
        });
    case Kind::treeView:
        return with.template operator()<TreeViewDiagram>(
            [&](const TreeViewDiagram &m) { return layoutTreeView(m, measure); });
    case Kind::venn:
        return with.template operator()<VennDiagram>([&](const VennDiagram &m) { return layoutVenn(m, measure); });
    case Kind::cynefin:
        return with.template operator()<CynefinDiagram>([&](const CynefinDiagram &m) {
            return layoutCynefin(m.title, m.items, m.transitions);
        });
    case Kind::wardley:
        return with.template operator()<WardleyMap>(
            [&](const WardleyMap &m) { return layoutWardley(m, measure); });
    case Kind::ishikawa:
        return with.template operator()<IshikawaDiagram>(
            [&](const IshikawaDiagram &m) { return layoutIshikawa(m, measure); });
    case Kind::eventModeling:
        return with.template operator()<EventModelingDiagram>(
            [&](const EventModelingDiagram &m) { return layoutEventModeling(m.frames, measure); });
    case Kind::swimlane:
        return with.template operator()<SwimlaneDiagram>([&](const SwimlaneDiagram &m) {
            return layoutSwimlane(m.lanes, m.nodes, m.edges, measure);
        });
    case Kind::gitGraph:
        return with.template operator()<GitGraph>(
            [&](const GitGraph &m) { return layoutGitGraph(m, measure); });
    case Kind::sankey:
        return with.template operator()<SankeyDiagram>(
            [&](const SankeyDiagram &m) { return layoutSankey(m.nodes, m.links, measure); });
    case Kind::requirement:
        return with.template operator()<RequirementDiagram>(
            [&](const RequirementDiagram &m) { return layoutRequirement(m, measure); });
    case Kind::zenuml:
        return with.template operator()<ZenUML>(
            [&](const ZenUML &m) { return layoutZenUML(m, measure); });
    case Kind::c4:
        return with.template operator()<C4Diagram>([&](const C4Diagram &m) {
            return layoutC4(m.title, m.elements, m.relations, measure);
        });
    case Kind::architecture:
        return with.template operator()<ArchitectureDiagram>([&](const ArchitectureDiagram &m) {
            return layoutArchitecture(m, measure, spacing);
        });
    case Kind::block:
        return with.template operator()<BlockDiagram>(
            [&](const BlockDiagram &m) { return layoutBlock(m, measure); });
    }
    return fallback;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
