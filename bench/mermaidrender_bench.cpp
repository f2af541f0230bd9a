// The diagram image renderer on a 100-node, 150-edge flowchart: the first 2x raster of a laid-out
// drawing, a cache hit, PNG encoding (with and without the raster), and source to SVG against
// Graphviz `dot -Tsvg`.

#include "bench/support/benchmain.h"

#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/mermaidrenderer.h"
#include "MermaidRender/pngencoder.h"
#include "MermaidRender/rendercache.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>

namespace {

using namespace MermaidRender;

struct Graph
{
    QString mermaid;
    QString dot;
};

// 100 nodes in layers of ten, 150 edges each from a lower layer to a higher one; seeded.
const Graph &graph()
{
    static const Graph g = [] {
        QRandomGenerator random(20);
        Graph out;
        out.mermaid = u"graph TD\n"_qs;
        out.dot = u"digraph G {\n"_qs;
        for (int i = 0; i < 100; ++i) {
            out.mermaid += QStringLiteral("  n%1[Node %1]\n").arg(i);
            out.dot += QStringLiteral("  n%1 [label=\"Node %1\", shape=box];\n").arg(i);
        }
        for (int e = 0; e < 150; ++e) {
            const int from = e < 90 ? e : int(random.bounded(90));
            const int layer = from / 10 + 1;
            const int to = layer * 10 + int(random.bounded(10));
            out.mermaid += QStringLiteral("  n%1 --> n%2\n").arg(from).arg(to);
            out.dot += QStringLiteral("  n%1 -> n%2;\n").arg(from).arg(to);
        }
        out.dot += u"}\n"_qs;
        return out;
    }();
    return g;
}

const DiagramTheme &theme()
{
    static const DiagramTheme t(false, u"DejaVu Sans"_qs);
    return t;
}

// The drawing laid out once; each iteration rasterises it at 2x for the first time.
void BM_FirstRasterWithoutLayout(benchmark::State &state)
{
    const auto diagram = ZuvedovIdovev::MermaidParser::parse(graph().mermaid);
    const auto picture = MermaidRenderer::image(*diagram, theme(), ZuvedovIdovev::DiagramSpacing());
    if (!picture) {
        state.SkipWithError("no image");
        return;
    }
    for (auto _ : state) {
        QImage image = picture->toImage(2);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width_pt"] = picture->size().width();
    state.counters["height_pt"] = picture->size().height();
}
BENCHMARK(BM_FirstRasterWithoutLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CacheHit(benchmark::State &state)
{
    if (!MermaidRenderer::image(graph().mermaid, theme(), ZuvedovIdovev::DiagramSpacing())) {
        state.SkipWithError("no image");
        return;
    }
    for (auto _ : state) {
        auto picture = MermaidRenderer::image(graph().mermaid, theme(), ZuvedovIdovev::DiagramSpacing());
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PngEncoding(benchmark::State &state)
{
    const auto picture = MermaidRenderer::image(graph().mermaid, theme(), ZuvedovIdovev::DiagramSpacing());
    if (!picture) {
        state.SkipWithError("no image");
        return;
    }
    for (auto _ : state) {
        auto png = MermaidRenderer::encodePNG(*picture);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_PngEncoding)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoding alone, of a raster made once.
void BM_PngEncodingOfARaster(benchmark::State &state)
{
    const auto picture = MermaidRenderer::image(graph().mermaid, theme(), ZuvedovIdovev::DiagramSpacing());
    if (!picture) {
        state.SkipWithError("no image");
        return;
    }
    const QImage raster = picture->toImage(2);
    for (auto _ : state) {
        auto png = MermaidRender::encodePNG(raster);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_PngEncodingOfARaster)->Unit(benchmark::kMillisecond)->UseRealTime();

double oursToSvg()
{
    QElapsedTimer timer;
    timer.start();
    auto svg = MermaidRenderer::svg(graph().mermaid, theme(), ZuvedovIdovev::DiagramSpacing());
    benchmark::DoNotOptimize(svg);
    return double(timer.nsecsElapsed()) / 1e9;
}

double dotToSvg()
{
    QElapsedTimer timer;
    timer.start();
    QProcess dot;
    dot.start(u"dot"_qs, {u"-Tsvg"_qs});
    dot.write(graph().dot.toUtf8());
    dot.closeWriteChannel();
    dot.waitForFinished(120000);
    auto out = dot.readAllStandardOutput();
    benchmark::DoNotOptimize(out);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_SourceToSvgVsDot(benchmark::State &state)
{
    Bench::Interleaved::run(state, oursToSvg, dotToSvg);
}
BENCHMARK(BM_SourceToSvgVsDot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Source to SVG must be at least five times faster than dot.
const bool svgVsDot = Bench::compareInterleaved("BM_SourceToSvgVsDot", 0.2);

} // namespace

namespace {

// The same pixel count with nothing drawn: what allocating and clearing the bitmap costs alone.
void BM_EmptyRasterOfTheSameSize(benchmark::State &state)
{
    const auto diagram = ZuvedovIdovev::MermaidParser::parse(graph().mermaid);
    const auto picture = MermaidRenderer::image(*diagram, theme(), ZuvedovIdovev::DiagramSpacing());
    if (!picture) {
        state.SkipWithError("no image");
        return;
    }
    const DiagramImage empty(picture->size(), {}, std::make_shared<const DiagramImage::Drawing>([](QPainter &) {}));
    for (auto _ : state) {
        QImage image = empty.toImage(2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EmptyRasterOfTheSameSize)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
