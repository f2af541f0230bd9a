#include "NoteEditor/export/exportrun.h"

#include <QtGui/QImageReader>

namespace NoteEditor {

namespace {

ExportArtworkRenderer &artworkRenderer()
{
    static ExportArtworkRenderer renderer;
    return renderer;
}

// A link address that parses as a URL; an empty or malformed address is no link.
std::optional<QUrl> linkURL(const QString &address)
{
    if (address.isEmpty())
        return std::nullopt;
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

ExportRun plainRun(const QString &text)
{
    ExportRun run;
    run.text = text;
    return run;
}

} // namespace

std::vector<ExportRun> exportRuns(const AttributedText &text)
{
    std::vector<ExportRun> runs;
    runs.reserve(text.runs().size());
    // The text keeps its runs maximal: neighbours always differ in some attribute.
    for (const AttributedText::Run &range : text.runs()) {
        if (range.length <= 0)
            continue;
        ExportRun run;
        run.text = text.string().mid(range.start, range.length);
        run.bold = range.styles.bold;
        run.italic = range.styles.italic;
        run.underline = range.styles.underline;
        run.strikethrough = range.styles.strike;
        if (range.styles.highlight)
            run.highlight = highlightColorFromRawValue(*range.styles.highlight);
        if (range.styles.link)
            run.link = linkURL(*range.styles.link);
        runs.push_back(std::move(run));
    }
    return runs;
}

std::vector<ExportRun> exportRuns(const Block &block)
{
    switch (block.kind) {
    case BlockKind::title:
    case BlockKind::paragraph:
    case BlockKind::heading1:
    case BlockKind::heading2:
    case BlockKind::heading3:
    case BlockKind::bullet:
    case BlockKind::numbered:
    case BlockKind::checklist:
    case BlockKind::toggle:
    case BlockKind::quote:
    case BlockKind::code:
    case BlockKind::video:
        return exportRuns(block.text);
    case BlockKind::file:
        return {plainRun(block.file ? block.file->name : QString())};
    case BlockKind::bookmark: {
        if (!block.bookmark)
            return {plainRun(QString())};
        ExportRun run = plainRun(block.bookmark->title.isEmpty() ? block.bookmark->url
                                                                 : block.bookmark->title);
        run.link = linkURL(block.bookmark->url);
        return {run};
    }
    case BlockKind::page:
        return {plainRun(block.text.isEmpty() ? QStringLiteral("Untitled") : block.text.string())};
    case BlockKind::divider:
    case BlockKind::image:
    case BlockKind::table:
    case BlockKind::chart:
    case BlockKind::diagram:
        break;
    }
    return {};
}

std::optional<QImage> exportImage(const Block &block, double availableWidth)
{
    switch (block.kind) {
    case BlockKind::image: {
        if (!block.image || !block.image->url.isLocalFile())
            return std::nullopt;
        QImageReader reader(block.image->url.toLocalFile());
        reader.setAutoTransform(true);
        QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        return image;
    }
    case BlockKind::chart:
    case BlockKind::diagram: {
        const bool hasReference = block.kind == BlockKind::chart ? block.chart.has_value()
                                                                 : block.diagram.has_value();
        if (!hasReference || !artworkRenderer())
            return std::nullopt;
        auto image = artworkRenderer()(block, availableWidth);
        if (!image || image->isNull())
            return std::nullopt;
        return image;
    }
    default:
        return std::nullopt;
    }
}

void setExportArtworkRenderer(ExportArtworkRenderer renderer)
{
    artworkRenderer() = std::move(renderer);
}

ExportArtworkRenderer exportArtworkRenderer()
{
    return artworkRenderer();
}

} // namespace NoteEditor
