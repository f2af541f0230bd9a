#include "NoteEditor/blockviews/blockviewservices.h"

#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "NoteEditor/blockviews/chartimagerenderer.h"
#include "NoteEditor/document/seriespalette.h"
#include "NoteEditor/editor/editorstyle.h"
#include "NoteEditor/export/exportrun.h"
#include "NoteEditor/markdown/notemarkdown.h"

#include <QtGui/QImage>

namespace NoteEditor {

QColor systemAccentColor()
{
    return QColor(0x00, 0x7A, 0xFF);
}

std::optional<Block> artworkBlockFromSource(const Block &code)
{
    if (code.kind != BlockKind::code)
        return std::nullopt;
    const QString text = code.text.string();
    Block artwork = Block::makeText(BlockKind::paragraph);
    artwork.id = code.id;
    artwork.indent = code.indent;
    if (code.language == QLatin1String("chart")) {
        ChartRef chart = ChartRef::fromSource(text);
        if (!chart.spec)
            return std::nullopt;
        artwork.kind = BlockKind::chart;
        artwork.chart = std::move(chart);
        return artwork;
    }
    if (code.language == QLatin1String("mermaid")) {
        if (!MermaidRender::MermaidRenderer::naturalSize(
                text, MermaidRender::DiagramTheme(false), ZuvedovIdovev::DiagramSpacing::defaultSpacing()))
            return std::nullopt;
        artwork.kind = BlockKind::diagram;
        artwork.diagram = DiagramRef{text};
        return artwork;
    }
    return std::nullopt;
}

std::optional<QImage> exportArtworkImage(const Block &block, double width)
{
    if (block.kind == BlockKind::chart && block.chart) {
        ChartImageRenderer renderer(systemAccentColor(), false, width, *block.chart);
        renderer.setScale(2);
        return renderer.image();
    }
    if (block.kind == BlockKind::diagram && block.diagram) {
        const MermaidRender::DiagramTheme standard(false);
        const QColor accent = systemAccentColor();
        // The card background of the light appearance.
        const MermaidRender::DiagramTheme theme(standard.ink(), standard.secondaryTextColor(),
                                                standard.tertiaryTextColor(), QColor(Qt::white),
                                                accent, standard.hairline(), false,
                                                seriesPalette(accent), std::nullopt);
        const auto picture = MermaidRender::MermaidRenderer::image(
            block.diagram->source, theme, ZuvedovIdovev::DiagramSpacing::defaultSpacing());
        if (!picture)
            return std::nullopt;
        QImage image = picture->toImage(MermaidRender::MermaidRenderer::pixelsPerPoint);
        if (image.isNull())
            return std::nullopt;
        return image;
    }
    return std::nullopt;
}

std::optional<ZuvedovIdovev::GraphLayout> diagramBlockLayout(const Block &block,
                                                             const ZuvedovIdovev::TextMeasure &measure)
{
    if (block.kind != BlockKind::diagram || !block.diagram)
        return std::nullopt;
    return ZuvedovIdovev::layoutGraphSource(block.diagram->source, measure,
                                            ZuvedovIdovev::DiagramSpacing::defaultSpacing());
}

void installBlockViewServices()
{
    static const bool installed = [] {
        setArtworkBlockFactory(&artworkBlockFromSource);
        setExportArtworkRenderer(&exportArtworkImage);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace NoteEditor
