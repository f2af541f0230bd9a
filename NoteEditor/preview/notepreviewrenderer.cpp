#include "NoteEditor/preview/notepreviewrenderer.h"

#include "NoteEditor/blockviews/artworkrasterizer.h"
#include "NoteEditor/blockviews/blockmeasurer.h"
#include "NoteEditor/blockviews/blockviewservices.h"
#include "NoteEditor/blockviews/bookmarkblockview.h"
#include "NoteEditor/blockviews/codelanguage.h"
#include "NoteEditor/blockviews/diagramblockview.h"
#include "NoteEditor/blockviews/dividerblockview.h"
#include "NoteEditor/blockviews/fileblockview.h"
#include "NoteEditor/blockviews/imageblockview.h"
#include "NoteEditor/blockviews/linkpreviewloader.h"
#include "NoteEditor/blockviews/pageblockview.h"
#include "NoteEditor/blockviews/tableblockview.h"
#include "NoteEditor/blockviews/textblockrenderer.h"
#include "NoteEditor/blockviews/textheightestimator.h"
#include "NoteEditor/blockviews/videoblockview.h"
#include "NoteEditor/blockviews/youtubedetailsloader.h"
#include "NoteEditor/chrome/pagepreviewpainter.h"
#include "NoteEditor/editor/editorstyle.h"
#include "NoteEditor/editor/hiddenblocks.h"
#include "NoteEditor/markdown/notemarkdown.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

namespace {

bool drawsAsText(BlockKind kind)
{
    switch (kind) {
    case BlockKind::title:
    case BlockKind::paragraph:
    case BlockKind::heading1:
    case BlockKind::heading2:
    case BlockKind::heading3:
    case BlockKind::bullet:
    case BlockKind::numbered:
    case BlockKind::checklist:
    case BlockKind::quote:
        return true;
    default:
        return false;
    }
}

void drawArtworkCard(QPainter *painter, const QRectF &box)
{
    QPainterPath path;
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, EditorStyle::cardFill());
    painter->strokePath(path, QPen(EditorStyle::border(), 1));
}

} // namespace

NotePreviewRenderer::NotePreviewRenderer()
    : m_linkPreviews(std::make_unique<LinkPreviewLoader>()),
      m_youTubeDetails(std::make_unique<YouTubeDetailsLoader>()),
      m_artwork(std::make_unique<ArtworkRasterizer>()),
      m_renderer(std::make_unique<TextBlockRenderer>())
{
    installBlockViewServices();
}

NotePreviewRenderer::~NotePreviewRenderer() = default;

BlockMeasurer &NotePreviewRenderer::measurer()
{
    if (!m_measurer)
        m_measurer = std::make_unique<BlockMeasurer>(*m_renderer);
    return *m_measurer;
}

BlockMeasurer &NotePreviewRenderer::estimator()
{
    if (!m_estimator)
        m_estimator = std::make_unique<BlockMeasurer>(
            std::make_unique<TextHeightEstimator>(*m_renderer, 1.03));
    return *m_estimator;
}

std::vector<NotePreviewRenderer::Item>
NotePreviewRenderer::layout(const std::vector<Block> &blocks, BlockMeasurer &measurer,
                            const QHash<QUrl, QSizeF> &mediaSizes, bool complete)
{
    const size_t count = complete ? blocks.size() : std::min(blocks.size(), size_t(blockLimit));
    const std::vector<Block> leading(blocks.begin(), blocks.begin() + qsizetype(count));

    std::vector<std::pair<BlockKind, int>> shapes;
    shapes.reserve(count);
    for (const auto &block : leading)
        shapes.emplace_back(block.kind, block.indent);
    const auto numbers = listItemNumbers(shapes);
    const auto hidden = hiddenBlockMask(leading);

    std::vector<Item> items;
    double y = padding;
    for (size_t i = 0; i < count; ++i) {
        if (hidden[i])
            continue;
        // Tested before measuring: a block that starts above the limit is placed whole.
        if (!complete && y >= maxHeight)
            break;
        const Block &block = leading[i];
        const double scale = block.kind == BlockKind::title ? titleScale : 1.0;
        std::optional<QSizeF> mediaSize;
        if (block.image) {
            const auto it = mediaSizes.constFind(block.image->url);
            if (it != mediaSizes.cend())
                mediaSize = *it;
        }
        const double height = measurer.height(block, mediaSize, columnWidth / scale);
        Item item;
        item.block = block;
        item.frame = QRectF(padding, y, columnWidth, height * scale);
        item.scale = scale;
        item.mediaSize = mediaSize;
        item.listNumber = i < numbers.size() ? numbers[i] : std::nullopt;
        items.push_back(std::move(item));
        y += height * scale;
    }
    return items;
}

double NotePreviewRenderer::estimatedHeight(const std::vector<Block> &blocks)
{
    const auto items = layout(blocks, estimator(), {}, false);
    if (items.empty())
        return 96;
    return items.back().frame.bottom() + padding;
}

void NotePreviewRenderer::draw(QPainter *painter, const std::vector<Item> &items,
                               const Environment &environment)
{
    if (!painter || !painter->isActive())
        return;
    DrawingAppearance::perform(environment.appearance, [&] {
        for (const auto &item : items) {
            painter->save();
            painter->translate(item.frame.topLeft());
            painter->scale(item.scale, item.scale);
            drawItem(painter, item, environment);
            painter->restore();
        }
    });
}

void NotePreviewRenderer::drawItem(QPainter *painter, const Item &item,
                                   const Environment &environment)
{
    const Block &block = item.block;
    const double w = item.frame.width() / item.scale;
    const double h = item.frame.height() / item.scale;
    const double x = block.indent * EditorStyle::indentWidth;
    const QRectF box(x, 6, w - x, h - 12);

    auto textAppearance = [&] {
        TextBlockAppearance a;
        a.text = block.text;
        a.placeholder = block.kind == BlockKind::title ? QStringLiteral("Untitled") : QString();
        a.kind = block.kind;
        a.checked = block.checked;
        a.indent = block.indent;
        a.listNumber = item.listNumber;
        a.width = w;
        a.height = h;
        a.scale = environment.scale;
        a.appearance = environment.appearance;
        a.accent = environment.accent;
        return a;
    };

    switch (block.kind) {
    case BlockKind::toggle:
        m_renderer->draw(painter, textAppearance());
        DrawingAppearance::perform(environment.appearance,
                                   [&] { drawToggleChevron(painter, block, environment); });
        return;
    case BlockKind::code:
        drawCodeFrame(painter, block.language, box, environment);
        m_renderer->draw(painter, textAppearance());
        return;
    case BlockKind::divider: {
        DividerBlockView view(block);
        view.setFrame(QRectF(0, 0, w, h));
        view.draw(painter, QRectF(0, 0, w, h));
        return;
    }
    case BlockKind::image: {
        const double available = w - x;
        const QSizeF size = block.image
                                ? ImageBlockView::pictureSize(block, item.mediaSize, available)
                                : QSizeF(available, h - 12);
        const QImage *picture = nullptr;
        if (block.image) {
            const auto it = environment.images.constFind(block.image->url);
            if (it != environment.images.cend())
                picture = &*it;
        }
        drawImage(painter, picture,
                  QRectF(box.center().x() - size.width() / 2, 6, size.width(), size.height()), 20,
                  environment);
        return;
    }
    case BlockKind::video: {
        const QUrl url = block.video ? block.video->url
                                     : QUrl::fromLocalFile(QStringLiteral("missing.mp4"));
        VideoBlockView view(block);
        const auto details = environment.videos.constFind(url);
        if (details != environment.videos.cend())
            view.setDetails(*details);
        view.setFrame(QRectF(0, 0, w, h));
        view.draw(painter, QRectF(0, 0, w, h));
        const auto poster = environment.images.constFind(url);
        if (poster != environment.images.cend())
            drawImage(painter, &*poster, view.posterRect(), 14, environment);
        return;
    }
    case BlockKind::file: {
        FileBlockView view(block);
        view.setFrame(QRectF(0, 0, w, h));
        view.draw(painter, QRectF(0, 0, w, h));
        return;
    }
    case BlockKind::bookmark: {
        const bool compact = block.bookmark && block.bookmark->isCompact;
        BookmarkBlockView view(block, std::nullopt, std::nullopt,
                               compact ? BookmarkBlockView::compactHeight
                                       : BookmarkBlockView::fullHeight);
        const QString address = block.bookmark ? block.bookmark->url : QString();
        const auto preview = environment.links.constFind(address);
        view.setPreview(preview != environment.links.cend() ? std::optional(*preview)
                                                            : std::nullopt);
        view.setFrame(QRectF(0, 0, w, h));
        view.draw(painter, QRectF(0, 0, w, h));
        return;
    }
    case BlockKind::page:
        drawPage(painter, block, w, environment);
        return;
    case BlockKind::table: {
        const TableRef table = block.table ? *block.table
                                           : TableRef::make(std::vector<TableRef::Row>(3, TableRef::Row(3)), {});
        drawTable(painter, table, box, environment);
        return;
    }
    case BlockKind::chart:
    case BlockKind::diagram:
        drawArtwork(painter, block, box, environment);
        return;
    default:
        if (drawsAsText(block.kind))
            m_renderer->draw(painter, textAppearance());
        return;
    }
}

void NotePreviewRenderer::drawArtwork(QPainter *painter, const Block &block, const QRectF &box,
                                      const Environment &environment)
{
    painter->save();
    drawArtworkCard(painter, box);
    painter->restore();

    ArtworkRequest request;
    request.scale = environment.scale;
    request.dark = environment.isDark;
    request.accent = environment.accent;
    QRectF target = box;
    if (block.kind == BlockKind::chart) {
        if (!block.chart)
            return;
        request.artwork = *block.chart;
        request.size = box.size();
    } else {
        if (!block.diagram)
            return;
        const auto fitted = DiagramBlockView::fittedSize(m_artwork->naturalSize(block.diagram->source),
                                                         box.width());
        if (!fitted) {
            DiagramBlockView::drawFailure(painter, box);
            return;
        }
        request.artwork = *block.diagram;
        request.size = *fitted;
        target = QRectF(std::round(box.center().x() - fitted->width() / 2), box.top() + 16,
                        fitted->width(), fitted->height());
    }
    if (const auto image = m_artwork->cachedImage(request)) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, *image);
        painter->restore();
        return;
    }
    m_artwork->render(request, environment.redraw);
}

std::vector<double> NotePreviewRenderer::rowHeights(const TableRef::Row &cells,
                                                    const std::vector<double> &columnWidths)
{
    std::vector<double> heights;
    const size_t pairs = std::min(cells.size(), columnWidths.size());
    heights.reserve(pairs);
    for (size_t c = 0; c < pairs; ++c)
        heights.push_back(cellHeight(cells[c], columnWidths[c] - 16));
    return heights;
}

double NotePreviewRenderer::cellHeight(const AttributedText &cell, double width)
{
    const EditorStyle::Metrics &m = EditorStyle::textStyle(BlockKind::paragraph);
    const double used = m_renderer->usedHeight(cell, BlockKind::paragraph,
                                               std::max(width + 3 + 3, 40.0));
    return std::max(m.lineHeight, std::ceil(used)) + m.top + m.bottom;
}

void NotePreviewRenderer::drawTable(QPainter *painter, const TableRef &table, const QRectF &rect,
                                    const Environment &environment)
{
    const auto widths = TableBlockView::columnWidths(0, table.columnCount(), rect.width());
    const QColor border = EditorStyle::border();
    double y = rect.top();
    for (const auto &row : table.rows) {
        const auto heights = rowHeights(row, widths);
        const double rowHeight = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
        double x = rect.left();
        for (size_t c = 0; c < heights.size(); ++c) {
            painter->save();
            painter->translate(x + 8, y + 3);
            TextBlockAppearance a;
            a.text = row[c];
            a.kind = BlockKind::paragraph;
            a.width = widths[c] - 16;
            a.height = rowHeight;
            a.scale = environment.scale;
            a.appearance = environment.appearance;
            a.accent = environment.accent;
            m_renderer->draw(painter, a);
            painter->restore();
            x += widths[c];
            if (x < rect.right() - 1)
                painter->fillRect(QRectF(x - 0.5, y, 1, rowHeight + 6), border);
        }
        y += rowHeight + 6;
        if (y < rect.bottom() - 1)
            painter->fillRect(QRectF(rect.left(), y - 0.5, rect.width(), 1), border);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
    painter->strokePath(outline, QPen(border, 1));
    painter->restore();
}

void NotePreviewRenderer::drawCodeFrame(QPainter *painter, const QString &language,
                                        const QRectF &rect, const Environment &)
{
    painter->save();
    drawArtworkCard(painter, rect);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    const QString label = CodeLanguage::lookup(language).name;
    const QFontMetricsF fm(font);
    painter->setFont(font);
    painter->setPen(EditorStyle::secondaryLabel());
    const double labelHeight = fm.height();
    painter->drawText(QRectF(rect.left() + 16, rect.top() + 22 - labelHeight / 2,
                             fm.horizontalAdvance(label) + 2, labelHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, label);
    painter->restore();
}

void NotePreviewRenderer::drawImage(QPainter *painter, const QImage *picture, const QRectF &rect,
                                    double radius, const Environment &)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QSizeF pictureSize = picture ? picture->deviceIndependentSize() : QSizeF();
    if (picture && pictureSize.width() > 0 && pictureSize.height() > 0) {
        painter->setClipPath(path);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const double scale = std::max(rect.width() / pictureSize.width(),
                                      rect.height() / pictureSize.height());
        const QSizeF drawn = pictureSize * scale;
        painter->drawImage(QRectF(rect.center().x() - drawn.width() / 2,
                                  rect.center().y() - drawn.height() / 2, drawn.width(),
                                  drawn.height()),
                           *picture);
    } else {
        painter->fillPath(path, EditorStyle::quaternaryLabel());
    }
    painter->restore();
}

void NotePreviewRenderer::drawPage(QPainter *painter, const Block &block, double width,
                                   const Environment &environment)
{
    std::optional<NoteSummary> summary;
    if (block.pageID && environment.page)
        summary = environment.page(*block.pageID);
    const QList<PagePreview::Line> lines = summary ? summary->preview().lines()
                                                   : QList<PagePreview::Line>();
    const QRectF icon = PageBlockView::iconRect(block.indent);
    PagePreviewPainter::paint(lines, painter, environment.isDark, icon,
                              std::min(icon.width() / 4, 6.0));
    QString title = block.text.string();
    if (summary)
        title = summary->title().isEmpty() ? QStringLiteral("Untitled") : summary->title();
    PageBlockView::drawTitle(painter, title, PageBlockView::titleRect(block.indent, width));
}

void NotePreviewRenderer::drawToggleChevron(QPainter *painter, const Block &block,
                                            const Environment &)
{
    const EditorStyle::Metrics &m = EditorStyle::textStyle(BlockKind::paragraph);
    const QFontMetricsF fm(m.font);
    const double y0 = m.top + m.lineHeight - fm.descent() - EditorStyle::baselineOffset(BlockKind::paragraph);
    const QPointF centre(block.indent * EditorStyle::indentWidth + 9, y0 - fm.capHeight() / 2);
    EditorStyle::drawToggleChevron(painter, block.isExpanded,
                                   QRectF(centre.x() - 8.5, centre.y() - 8.5, 17, 17));
}

} // namespace NoteEditor
