#pragma once

#include "NoteEditor/blockviews/linkpreview.h"
#include "NoteEditor/blockviews/youtubedetails.h"
#include "NoteEditor/chrome/drawingappearance.h"
#include "NoteEditor/document/block.h"
#include "NoteEditor/store/notesummary.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace NoteEditor {

class ArtworkRasterizer;
class BlockMeasurer;
class LinkPreviewLoader;
class TextBlockRenderer;
class YouTubeDetailsLoader;

// Draws a miniature of a note page without editor views: blocks are placed on a fixed page
// 640 points wide, one below the other as the editor shows them, and the caller scales the page
// to its view. One renderer belongs to a note store for the store's whole life, so the loaders,
// the rasterizer, the text stack and the height caches it holds are shared by every preview.
// Main thread only.
class NotePreviewRenderer
{
public:
    // One placed block, in page coordinates (origin top left, y downwards).
    struct Item
    {
        Block block;
        QRectF frame;
        double scale = 1; // the block is laid out at frame size / scale and magnified by scale
        std::optional<QSizeF> mediaSize;
        std::optional<int> listNumber;
    };

    // What one drawing needs from its caller.
    struct Environment
    {
        QHash<QUrl, QImage> images;         // by image url; video posters by video url
        QHash<QString, LinkPreview> links;  // by bookmark url text
        QHash<QUrl, YouTubeDetails> videos; // by video url
        // How a sub-page block finds the page it links to; none: unknown.
        std::function<std::optional<NoteSummary>(const QUuid &)> page;
        double scale = 2; // device pixels per page point
        DrawingAppearance appearance;
        QColor accent;
        bool isDark = false;
        // Called on the main thread when artwork this drawing asked for has been rendered.
        std::function<void()> redraw;
    };

    static constexpr double documentWidth = 640;
    static constexpr double maxHeight = 1000;
    static constexpr double padding = 48;
    static constexpr double titleScale = 1.6;
    static constexpr int blockLimit = 40;
    static constexpr double columnWidth = documentWidth - 2 * padding;

    NotePreviewRenderer();
    ~NotePreviewRenderer();
    NotePreviewRenderer(const NotePreviewRenderer &) = delete;
    NotePreviewRenderer &operator=(const NotePreviewRenderer &) = delete;

    // Places the blocks. Shown previews pass measurer(), height estimates estimator().
    // An incomplete preview considers the first 40 blocks and places none that starts at or
    // below 1000 points.
    std::vector<Item> layout(const std::vector<Block> &blocks, BlockMeasurer &measurer,
                       const QHash<QUrl, QSizeF> &mediaSizes, bool complete);

    // The page height an incomplete preview of these blocks takes: 96 without items.
    double estimatedHeight(const std::vector<Block> &blocks);

    // Draws the items in page coordinates; the caller has scaled the painter to its view.
    // Nothing without an active painter.
    void draw(QPainter *painter, const std::vector<Item> &items, const Environment &environment);

    BlockMeasurer &measurer();  // exact heights from real text layout, made on first use
    BlockMeasurer &estimator(); // per-font line advances, no layout, made on first use

    LinkPreviewLoader &linkPreviews() { return *m_linkPreviews; }
    YouTubeDetailsLoader &youTubeDetails() { return *m_youTubeDetails; }
    ArtworkRasterizer &artwork() { return *m_artwork; }
    TextBlockRenderer &renderer() { return *m_renderer; }

private:
    void drawItem(QPainter *painter, const Item &item, const Environment &environment);
    void drawTable(QPainter *painter, const TableRef &table, const QRectF &rect,
                   const Environment &environment);
    std::vector<double> rowHeights(const TableRef::Row &cells, const std::vector<double> &columnWidths);
    double cellHeight(const AttributedText &cell, double width);
    void drawCodeFrame(QPainter *painter, const QString &language, const QRectF &rect,
                       const Environment &environment);
    void drawImage(QPainter *painter, const QImage *picture, const QRectF &rect, double radius,
                   const Environment &environment);
    void drawPage(QPainter *painter, const Block &block, double width,
                  const Environment &environment);
    void drawToggleChevron(QPainter *painter, const Block &block, const Environment &environment);
    void drawArtwork(QPainter *painter, const Block &block, const QRectF &box,
                     const Environment &environment);

    std::unique_ptr<LinkPreviewLoader> m_linkPreviews;
    std::unique_ptr<YouTubeDetailsLoader> m_youTubeDetails;
    std::unique_ptr<ArtworkRasterizer> m_artwork;
    std::unique_ptr<TextBlockRenderer> m_renderer;
    std::unique_ptr<BlockMeasurer> m_measurer;
    std::unique_ptr<BlockMeasurer> m_estimator;
};

} // namespace NoteEditor
