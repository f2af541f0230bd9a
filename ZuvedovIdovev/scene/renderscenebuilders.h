#pragma once

#include "ZuvedovIdovev/layout/flowchartlayout.h"
#include "ZuvedovIdovev/layout/charts/sequencelayout.h"
#include "ZuvedovIdovev/layout/charts/pielayout.h"
#include "ZuvedovIdovev/layout/classlayout.h"
#include "ZuvedovIdovev/layout/erlayout.h"
#include "ZuvedovIdovev/layout/statelayout.h"
#include "ZuvedovIdovev/layout/charts/ganttlayout.h"
#include "ZuvedovIdovev/layout/charts/timelinelayout.h"
#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"
#include "ZuvedovIdovev/layout/charts/journeylayout.h"
#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"
#include "ZuvedovIdovev/layout/charts/packetlayout.h"
#include "ZuvedovIdovev/layout/charts/xychartlayout.h"
#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"
#include "ZuvedovIdovev/layout/charts/radarlayout.h"
#include "ZuvedovIdovev/layout/charts/treemaplayout.h"
#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"
#include "ZuvedovIdovev/layout/charts/vennlayout.h"
#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"
#include "ZuvedovIdovev/layout/charts/wardleylayout.h"
#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"
#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"
#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"
#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"
#include "ZuvedovIdovev/layout/charts/sankeylayout.h"
#include "ZuvedovIdovev/layout/charts/requirementlayout.h"
#include "ZuvedovIdovev/layout/charts/zenumllayout.h"
#include "ZuvedovIdovev/layout/charts/c4layout.h"
#include "ZuvedovIdovev/layout/charts/architecturelayout.h"
#include "ZuvedovIdovev/layout/charts/blocklayout.h"
#include "ZuvedovIdovev/scene/renderscene.h"

namespace ZuvedovIdovev {

// One render scene builder per diagram kind: a pure function of the kind's layout, the theme, the
// measure and the task's text scale. Each appends its elements in drawing order and finishes with
// RenderScene::assemble over the layout's size and the theme's canvas. Font sizes are nominal;
// RenderScene::build scales them.
RenderScene buildFlowchartScene(const FlowchartLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildSequenceScene(const SequenceLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildPieScene(const PieLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildClassScene(const ClassLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildERScene(const ERLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildStateScene(const StateLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildGanttScene(const GanttLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildTimelineScene(const TimelineLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildMindmapScene(const MindmapLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildJourneyScene(const JourneyLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildQuadrantScene(const QuadrantLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildPacketScene(const PacketLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildXYChartScene(const XYChartLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildKanbanScene(const KanbanLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildRadarScene(const RadarLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildTreemapScene(const TreemapLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildTreeViewScene(const TreeViewLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildVennScene(const VennLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildCynefinScene(const CynefinLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildWardleyScene(const WardleyLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildIshikawaScene(const IshikawaLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildEventModelingScene(const EventModelingLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildSwimlaneScene(const SwimlaneLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildGitGraphScene(const GitGraphLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildSankeyScene(const SankeyLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildRequirementScene(const RequirementLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildZenUMLScene(const ZenUMLLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildC4Scene(const C4Layout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildArchitectureScene(const ArchitectureLayout &layout, const RenderTheme &theme, const TextMeasure &measure);
RenderScene buildBlockScene(const BlockLayout &layout, const RenderTheme &theme, const TextMeasure &measure);

// The shared pieces some builders draw with: a cubic curve as four quadratic segments (the
// caller moves to p0 first), and the text a treemap cell shows for its value.
QList<RenderScene::PathVerb> cubicAsQuads(const QPointF &p0, const QPointF &p1, const QPointF &p2,
                                          const QPointF &p3);
QString treemapValueText(double value);

// The same builders under one name, for the per-kind dispatch.
inline RenderScene buildRenderScene(const FlowchartLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildFlowchartScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const SequenceLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildSequenceScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const PieLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildPieScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const ClassLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildClassScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const ERLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildERScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const StateLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildStateScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const GanttLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildGanttScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const TimelineLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildTimelineScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const MindmapLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildMindmapScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const JourneyLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildJourneyScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const QuadrantLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildQuadrantScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const PacketLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildPacketScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const XYChartLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildXYChartScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const KanbanLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildKanbanScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const RadarLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildRadarScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const TreemapLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildTreemapScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const TreeViewLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildTreeViewScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const VennLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildVennScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const CynefinLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildCynefinScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const WardleyLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildWardleyScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const IshikawaLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildIshikawaScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const EventModelingLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildEventModelingScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const SwimlaneLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildSwimlaneScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const GitGraphLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildGitGraphScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const SankeyLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildSankeyScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const RequirementLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildRequirementScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const ZenUMLLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildZenUMLScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const C4Layout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildC4Scene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const ArchitectureLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildArchitectureScene(layout, theme, measure);
}
inline RenderScene buildRenderScene(const BlockLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    return buildBlockScene(layout, theme, measure);
}

} // namespace ZuvedovIdovev
