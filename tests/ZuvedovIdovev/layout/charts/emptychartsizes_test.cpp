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

#include <functional>

using namespace ZuvedovIdovev;
using namespace ZuvedovIdovev::DiagramLayoutEngine;
namespace emptychartsizes_test {

using namespace ChartLayoutTesting;

struct EmptyCase
{
    const char *kind;
    std::function<QSizeF(double scale, const TextMeasure &)> layout;
    QSizeF atScale1;
    QSizeF atScale2;
};

QList<EmptyCase> emptyCases()
{
    return {
        {"architecture",
         [](double scale, const TextMeasure &m) {
             DiagramSpacing spacing;
             spacing.setTextScale(scale);
             return layoutArchitecture({}, m, spacing).size;
         },
         {140, 100}, {140, 100}},
        {"block", [](double, const TextMeasure &m) { return layoutBlock({}, m).size; },
         {132, 82}, {132, 82}},
        {"requirement", [](double, const TextMeasure &m) { return layoutRequirement({}, m).size; },
         {236, 33}, {440, 33}},
        {"packet", [](double, const TextMeasure &m) { return layoutPacket({}, m).size; },
         {636, 66}, {1244, 104}},
        {"quadrant", [](double, const TextMeasure &m) { return layoutQuadrant({}, m).size; },
         {508, 510}, {988, 992}},
        {"radar", [](double, const TextMeasure &m) { return layoutRadar({}, m).size; },
         {400, 296}, {772, 578}},
        {"c4", [](double, const TextMeasure &m) { return layoutC4({}, {}, {}, m).size; },
         {220, 44}, {220, 44}},
        {"cynefin", [](double, const TextMeasure &) { return layoutCynefin({}, {}, {}).size; },
         {532, 332}, {1032, 632}},
        {"event modeling",
         [](double, const TextMeasure &m) { return layoutEventModeling({}, m).size; }, {92, 28},
         {178, 28}},
        {"sequence", [](double, const TextMeasure &m) { return layoutSequence({}, m).size; },
         {0, 106}, {0, 188}},
        {"gantt", [](double, const TextMeasure &m) { return layoutGantt({}, m).size; }, {134, 46},
         {134, 64}},
        {"git graph", [](double, const TextMeasure &m) { return layoutGitGraph({}, m).size; },
         {78, 71}, {78, 114}},
        {"ishikawa", [](double, const TextMeasure &m) { return layoutIshikawa({}, m).size; },
         {100, 244}, {100, 456}},
        {"journey", [](double, const TextMeasure &m) { return layoutJourney({}, m).size; },
         {176, 28}, {198, 28}},
        {"kanban", [](double, const TextMeasure &m) { return layoutKanban({}, m).size; }, {16, 6},
         {16, 6}},
        {"pie", [](double, const TextMeasure &m) { return layoutPie({}, m).size; }, {288, 180},
         {288, 180}},
        {"sankey", [](double, const TextMeasure &m) { return layoutSankey({}, {}, m).size; },
         {120, 80}, {120, 80}},
        {"swimlane", [](double, const TextMeasure &m) { return layoutSwimlane({}, {}, {}, m).size; },
         {122, 24}, {152, 24}},
        {"mindmap", [](double, const TextMeasure &m) { return layoutMindmap({}, {}, m).size; },
         {72, 54}, {72, 80}},
        {"xy chart", [](double, const TextMeasure &) { return layoutXYChart({}).size; },
         {128, 290}, {228, 552}},
        {"treemap", [](double, const TextMeasure &m) { return layoutTreemap({}, {}, m, 0).size; },
         {568, 368}, {1108, 708}},
        {"wardley", [](double, const TextMeasure &m) { return layoutWardley({}, m).size; },
         {612, 448}, {1196, 868}},
        {"timeline", [](double, const TextMeasure &m) { return layoutTimeline({}, m).size; },
         {156, 12}, {156, 12}},
        {"venn", [](double, const TextMeasure &) { return layoutVenn({}).size; }, {44, 44},
         {44, 44}},
        {"tree view", [](double, const TextMeasure &m) { return layoutTreeView({}, m).size; },
         {14, 28}, {14, 28}},
        {"zenuml", [](double, const TextMeasure &m) { return layoutZenUML({}, m).size; },
         {108, 100}, {108, 164}},
    };
}

TEST(EmptyChartSizes, EveryKindHasItsEmptyCanvasAtTextScaleOneAndTwo)
{
    const TextMeasure measure = fakeMeasure();
    const QList<EmptyCase> cases = emptyCases();
    EXPECT_EQ(cases.size(), 26);
    for (const EmptyCase &c : cases) {
        SCOPED_TRACE(c.kind);
        expectSize(c.layout(1, measure), c.atScale1.width(), c.atScale1.height());
        DiagramTextScale::Binding binding(2);
        expectSize(c.layout(2, measure), c.atScale2.width(), c.atScale2.height());
    }
}

TEST(EmptyChartSizes, ATextScaleBelowOneKeepsTheBuiltInSizes)
{
    const TextMeasure measure = fakeMeasure();
    DiagramTextScale::Binding binding(0.5);
    for (const EmptyCase &c : emptyCases()) {
        SCOPED_TRACE(c.kind);
        const QSizeF size = c.layout(0.5, measure);
        expectSize(size, c.atScale1.width(), c.atScale1.height());
    }
}

} // namespace emptychartsizes_test
