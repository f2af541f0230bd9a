#include "NoteEditor/blockviews/blockmeasurer.h"

#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "NoteEditor/blockviews/bookmarkblockview.h"
#include "NoteEditor/blockviews/chartimagerenderer.h"
#include "NoteEditor/blockviews/diagramblockview.h"
#include "NoteEditor/blockviews/imageblockview.h"
#include "NoteEditor/blockviews/tableblockview.h"
#include "NoteEditor/blockviews/textblockrenderer.h"
#include "NoteEditor/blockviews/textheightestimator.h"
#include "NoteEditor/blockviews/videoblockview.h"
#include "NoteEditor/editor/editorstyle.h"

#include <QtCore/QFutureWatcher>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

namespace {

const MermaidRender::DiagramTheme &measuringTheme()
{
    static const MermaidRender::DiagramTheme theme(false);
    return theme;
}

// Sizes of diagrams seen are small; a note store lives long, so the record is kept bounded.
constexpr qsizetype diagramSizeLimit = 4096;

} // namespace

BlockMeasurer::BlockMeasurer(TextBlockRenderer &renderer)
    : m_renderer(&renderer), m_notifier(std::make_unique<BlockMeasurerNotifier>())
{
}

BlockMeasurer::BlockMeasurer(std::unique_ptr<TextHeightEstimator> estimator)
    : m_estimator(std::move(estimator)), m_notifier(std::make_unique<BlockMeasurerNotifier>())
{
}

BlockMeasurer::~BlockMeasurer() = default;

double BlockMeasurer::textHeight(const Block &block, double width)
{
    if (m_estimator)
        return m_estimator->height(block.text, block.kind, block.indent, width);
    return m_renderer->height(block.text, block.kind, block.indent, width);
}

double BlockMeasurer::cellHeight(const AttributedText &cell, double width)
{
    const EditorStyle::Metrics &m = EditorStyle::textStyle(BlockKind::paragraph);
    const double containerWidth = std::max(width + 3 + 3, 40.0);
    const double used = m_estimator ? m_estimator->usedHeight(cell, BlockKind::paragraph, containerWidth)
                                    : m_renderer->usedHeight(cell, BlockKind::paragraph, containerWidth);
    return std::max(m.lineHeight, std::ceil(used)) + m.top + m.bottom;
}

double BlockMeasurer::tableHeight(const Block &block, double width)
{
    const TableRef table = block.table ? *block.table
                                       : TableRef::make(std::vector<TableRef::Row>(3, TableRef::Row(3)), {});
    const double boxWidth = width - block.indent * EditorStyle::indentWidth;
    const auto columns = TableBlockView::columnWidths(0, table.columnCount(), boxWidth);
    double total = 0;
    for (const auto &row : table.rows) {
        double rowHeight = 0;
        for (size_t c = 0; c < std::min(row.size(), columns.size()); ++c)
            rowHeight = std::max(rowHeight, cellHeight(row[c], columns[c] - 16));
        total += rowHeight + 6;
    }
    return total + 12;
}

double BlockMeasurer::measure(const Block &block, const std::optional<QSizeF> &mediaSize,
                              double width)
{
    const double x = block.indent * EditorStyle::indentWidth;
    switch (block.kind) {
    case BlockKind::divider:
        return EditorStyle::dividerHeight;
    case BlockKind::image:
        return ImageBlockView::pictureSize(block, mediaSize, width - x).height() + 12;
    case BlockKind::video:
        return VideoBlockView::blockHeight(block.indent, width);
    case BlockKind::file:
        return fileHeight;
    case BlockKind::bookmark:
        return (block.bookmark && block.bookmark->isCompact ? BookmarkBlockView::compactHeight
                                                            : BookmarkBlockView::fullHeight)
               + 12;
    case BlockKind::page: {
        const EditorStyle::Metrics &m = EditorStyle::textStyle(BlockKind::paragraph);
        return m.top + m.lineHeight + m.bottom;
    }
    case BlockKind::table:
        return tableHeight(block, width);
    case BlockKind::chart: {
        if (!block.chart)
            return 232 + 12;
        return ChartImageRenderer({}, false, width - x, *block.chart).height() + 12;
    }
    case BlockKind::diagram: {
        std::optional<QSizeF> fitted;
        if (block.diagram) {
            const auto natural = diagramSize(block.diagram->source);
            if (!natural)
                return diagramPlaceholderHeight;
            fitted = DiagramBlockView::fittedSize(*natural, width - x);
        }
        return fitted ? fitted->height() + 32 + 12 : diagramPlaceholderHeight;
    }
    default:
        return textHeight(block, width);
    }
}

std::optional<std::optional<QSizeF>> BlockMeasurer::diagramSize(const QString &source)
{
    if (const auto known = m_diagramSizes.constFind(source); known != m_diagramSizes.cend())
        return *known;
    const auto &spacing = ZuvedovIdovev::DiagramSpacing::defaultSpacing();
    if (const auto cached = MermaidRender::MermaidRenderer::cachedNaturalSize(source, measuringTheme(), spacing))
        return std::optional<QSizeF>(*cached);
    if (m_diagramRenders.contains(source))
        return std::nullopt;
    m_diagramRenders.insert(source);
    using Result = std::optional<MermaidRender::DiagramImage>;
    auto *watcher = new QFutureWatcher<Result>(m_notifier.get());
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, m_notifier.get(), [this, watcher, source] {
        watcher->deleteLater();
        const QFuture<Result> future = watcher->future();
        std::optional<QSizeF> size;
        if (future.resultCount() > 0) {
            if (const Result picture = future.result())
                size = picture->size();
        }
        diagramRendered(source, size);
    });
    watcher->setFuture(MermaidRender::MermaidRenderer::renderImage(source, measuringTheme(), spacing));
    return std::nullopt;
}

void BlockMeasurer::diagramRendered(const QString &source, const std::optional<QSizeF> &size)
{
    m_diagramRenders.remove(source);
    if (m_diagramSizes.size() >= diagramSizeLimit)
        m_diagramSizes.clear();
    // A failure is kept as well: the placeholder stays without rendering again.
    m_diagramSizes.insert(source, size);
    QList<QUuid> stale;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        const Block &block = it->block;
        if (block.kind == BlockKind::diagram && block.diagram && block.diagram->source == source) {
            if (!stale.contains(it.key().first))
                stale.append(it.key().first);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
    Q_EMIT m_notifier->remeasureNeeded(stale, source);
}

double BlockMeasurer::height(const Block &block, const std::optional<QSizeF> &mediaSize,
                             double width)
{
    const auto key = std::make_pair(block.id, width);
    const auto it = m_cache.constFind(key);
    if (it != m_cache.cend() && it->mediaSize == mediaSize
        && it->block == block)
        return it->height;
    ++m_measures;
    const double h = measure(block, mediaSize, width);
    m_cache.insert(key, Entry{block, width, mediaSize, h});
    return h;
}

} // namespace NoteEditor
