#include "support/benchmain.h"

#include "ZuvedovIdovev/export/scenewire.h"
#include "ZuvedovIdovev/export/svgrenderer.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/scene/rendertheme.h"
#include "ZuvedovIdovev/terminal/asciirenderer.h"
#include "ZuvedovIdovev/terminal/halfblockrenderer.h"
#include "ZuvedovIdovev/terminal/kittygraphics.h"

#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>

#include <benchmark/benchmark.h>

// The diagram exporters: a 100-node, 150-edge flowchart from Mermaid source to SVG against
// Graphviz `dot -Tsvg` on the same graph (interleaved, ratio printed; ours must be at least 5×
// faster), the half-block text of a 200 × 300 raster (target under 10 ms), the terminal drawing
// of the same flowchart, Kitty framing of a 1 MB PNG and the scene record round trip.

namespace {

using namespace ZuvedovIdovev;

struct Graph
{
    QString mermaid;
    QByteArray dot;
};

Graph flowchart(int nodes, int edges)
{
    QRandomGenerator random{42};
    Graph g;
    g.mermaid = u"flowchart TD\n"_qs;
    g.dot = "digraph G {\n";
    for (int i = 0; i < nodes; ++i) {
        g.mermaid += QStringLiteral("  n%1[Node %1]\n").arg(i);
        g.dot += QStringLiteral("  n%1 [label=\"Node %1\", shape=box];\n").arg(i).toUtf8();
    }
    for (int e = 0; e < edges; ++e) {
        // A spanning chain first, then random forward edges, so the graph is connected.
        const int from = e < nodes - 1 ? e : int(random.bounded(nodes - 1));
        const int to = e < nodes - 1 ? e + 1 : from + 1 + int(random.bounded(nodes - from - 1));
        const bool labelled = e % 7 == 0;
        g.mermaid += labelled ? QStringLiteral("  n%1 -->|e%3| n%2\n").arg(from).arg(to).arg(e)
                              : QStringLiteral("  n%1 --> n%2\n").arg(from).arg(to);
        g.dot += (labelled ? QStringLiteral("  n%1 -> n%2 [label=\"e%3\"];\n").arg(from).arg(to).arg(e)
                           : QStringLiteral("  n%1 -> n%2;\n").arg(from).arg(to))
                     .toUtf8();
    }
    g.dot += "}\n";
    return g;
}

RenderTheme theme()
{
    return RenderTheme(DiagramColor::fromRGB(0x1D1D1F), DiagramColor::fromRGB(0x0A84FF), DiagramColor::fromRGB(0xFFFFFF),
                       DiagramColor::fromRGB(0xD2D2D7), DiagramColor::fromRGB(0x6E6E73), DiagramColor::fromRGB(0x8E8E93),
                       {DiagramColor::fromRGB(0x30B0C7), DiagramColor::fromRGB(0xFF9F0A)}, false);
}

QSizeF measure(const QString &text, double size) { return {double(text.size()) * size * 0.55, size * 1.25}; }

QString sourceToSvg(const QString &source)
{
    const auto diagram = MermaidParser::parse(source);
    if (!diagram)
        return {};
    return SVGRenderer::svg(RenderScene::build(*diagram, theme(), measure, DiagramSpacing()));
}

void BM_SourceToSvgVersusDot(benchmark::State &state)
{
    const Graph g = flowchart(100, 150);
    if (sourceToSvg(g.mermaid).isEmpty()) {
        state.SkipWithError("the flowchart did not parse");
        return;
    }
    Bench::Interleaved::run(
        state,
        [&] {
            return Bench::secondsOf([&] { benchmark::DoNotOptimize(sourceToSvg(g.mermaid)); });
        },
        [&] {
            return Bench::secondsOf([&] {
                QProcess dot;
                dot.start(QStringLiteral("dot"), {QStringLiteral("-Tsvg")});
                dot.write(g.dot);
                dot.closeWriteChannel();
                dot.waitForFinished(120000);
                benchmark::DoNotOptimize(dot.readAllStandardOutput());
            });
        });
}
BENCHMARK(BM_SourceToSvgVersusDot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
static const bool svgVersusDot = Bench::compareInterleaved("BM_SourceToSvgVersusDot", 0.2);

void BM_SvgWriter(benchmark::State &state)
{
    const auto diagram = MermaidParser::parse(flowchart(100, 150).mermaid);
    const RenderScene scene = RenderScene::build(*diagram, theme(), measure, DiagramSpacing());
    for (auto _ : state)
        benchmark::DoNotOptimize(SVGRenderer::svg(scene));
    state.counters["elements"] = double(scene.elements.size());
}
BENCHMARK(BM_SvgWriter)->Unit(benchmark::kMillisecond);

void BM_HalfBlock200x300(benchmark::State &state)
{
    QList<RGBA> pixels;
    pixels.reserve(200 * 300);
    QRandomGenerator random{7};
    for (int i = 0; i < 200 * 300; ++i)
        pixels.append(RGBA(quint8(random.bounded(256)), quint8(random.bounded(256)), quint8(random.bounded(256)),
                           quint8(i % 5 == 0 ? random.bounded(256) : 255)));
    for (auto _ : state)
        benchmark::DoNotOptimize(HalfBlockRenderer::render(pixels, 200, 300, RGBA(0, 0, 0, 255)));
}
BENCHMARK(BM_HalfBlock200x300)->Unit(benchmark::kMillisecond);

void BM_TerminalFlowchart(benchmark::State &state)
{
    const QString source = flowchart(100, 150).mermaid;
    for (auto _ : state)
        benchmark::DoNotOptimize(ASCIIRenderer::asciiRenderFlowchart(source, ASCIIColorMode::truecolor, TerminalBackground::dark));
}
BENCHMARK(BM_TerminalFlowchart)->Unit(benchmark::kMillisecond);

void BM_KittyFraming1MB(benchmark::State &state)
{
    QByteArray png(1 << 20, '\0');
    for (qsizetype i = 0; i < png.size(); ++i)
        png[i] = char(i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(KittyGraphics::encode(png, 4096));
}
BENCHMARK(BM_KittyFraming1MB)->Unit(benchmark::kMillisecond);

void BM_SceneWireRoundTrip(benchmark::State &state)
{
    const auto diagram = MermaidParser::parse(flowchart(100, 150).mermaid);
    const RenderScene scene = RenderScene::build(*diagram, theme(), measure, DiagramSpacing());
    for (auto _ : state) {
        const auto read = SceneWire::fromJson(SceneWire(scene).toJson());
        benchmark::DoNotOptimize(read->scene());
    }
}
BENCHMARK(BM_SceneWireRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
