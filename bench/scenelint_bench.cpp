#include "support/benchmain.h"

#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"

#include <QtCore/QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

// Scene building (render scene and diagram scene) plus linting of laid-out diagrams at the
// sizes the targets name: a flowchart at the caps (300 nodes, 500 edges) and a class diagram with
// 2,000 relations. The layouts are made once, outside the timed loop; the layout itself has its
// own benchmark in flowchartlayout_bench.

namespace {

using namespace ZuvedovIdovev;

QSizeF measure(const QString &text, double size) { return {double(text.size()) * size / 2, size + 2}; }

RenderTheme theme()
{
    return RenderTheme(DiagramColor::fromRGB(0x202020), DiagramColor::fromRGB(0x3060F0), DiagramColor::fromRGB(0xFFFFFF),
                       DiagramColor::fromRGB(0xCCCCCC), DiagramColor::fromRGB(0x555555));
}

Flowchart capsFlowchart()
{
    QRandomGenerator random(300500);
    Flowchart chart;
    for (int i = 0; i < 300; ++i)
        chart.nodes.append({QStringLiteral("N%1").arg(i), QStringLiteral("Step %1").arg(i),
                            i % 7 == 0 ? Flowchart::NodeShape::diamond : Flowchart::NodeShape::rectangle});
    for (int i = 0; i < 500; ++i) {
        // Mostly forward edges between near neighbours, as written flowcharts have them.
        const int a = int(random.bounded(300));
        const int b = std::min(299, a + 1 + int(random.bounded(12)));
        Flowchart::Edge edge;
        edge.hasArrow = true;
        edge.from = chart.nodes[a].id;
        edge.to = chart.nodes[random.bounded(8) == 0 ? int(random.bounded(300)) : b].id;
        if (random.bounded(5) == 0)
            edge.label = QStringLiteral("yes");
        chart.edges.append(edge);
    }
    return chart;
}

std::pair<int, int> modelRelation(QRandomGenerator &random, int count)
{
    const int a = int(random.bounded(count));
    if (random.bounded(10) == 0)
        return {a, int(random.bounded(count))};
    const int package = a / 30 * 30;
    return {a, std::min(count - 1, package + int(random.bounded(30)))};
}

ClassLayout classLayout2000()
{
    QRandomGenerator random(2000);
    QList<ClassDiagram::Class> classes;
    for (int i = 0; i < 900; ++i)
        classes.append({QStringLiteral("Class%1").arg(i), std::nullopt,
                        {QStringLiteral("+id: int"), QStringLiteral("+name: String")},
                        {QStringLiteral("+run()")}});
    QList<ClassDiagram::Relation> relations;
    for (int i = 0; i < 2000; ++i) {
        const auto [a, b] = modelRelation(random, 900);
        relations.append({classes[a].name, classes[b].name, ClassDiagram::RelationKind(random.bounded(7)),
                          random.bounded(5) == 0 ? std::optional<QString>(QStringLiteral("uses")) : std::nullopt});
    }
    return DiagramLayoutEngine::layoutClass(classes, relations, measure, {});
}

template<typename Layout, typename Render, typename Summarise>
void sceneAndLint(benchmark::State &state, const Layout &layout, Render render, Summarise summarise)
{
    qsizetype findings = 0, elements = 0;
    for (auto _ : state) {
        const RenderScene scene = render(layout, theme(), measure);
        const DiagramScene summary = summarise(layout, measure);
        const auto violations = DiagramLayoutLinter::lint(summary);
        elements = scene.elements.size();
        findings = violations.size();
        benchmark::DoNotOptimize(violations);
    }
    state.counters["elements"] = double(elements);
    state.counters["findings"] = double(findings);
}

void BM_FlowchartCapsSceneAndLint(benchmark::State &state)
{
    static const FlowchartLayout layout = DiagramLayoutEngine::layoutFlowchart(capsFlowchart(), measure, {});
    sceneAndLint(state, layout, buildFlowchartScene, DiagramScene::fromFlowchartLayout);
}
BENCHMARK(BM_FlowchartCapsSceneAndLint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Class2000SceneAndLint(benchmark::State &state)
{
    static const ClassLayout layout = classLayout2000();
    sceneAndLint(state, layout, buildClassScene, DiagramScene::fromClassLayout);
}
BENCHMARK(BM_Class2000SceneAndLint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
