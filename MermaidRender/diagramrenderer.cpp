// The kind dispatch, captions, image frames and the cached path from source to image.

#include "MermaidRender/diagramrenderer.h"

#include "MermaidRender/diagramtheme.h"
#include "MermaidRender/mermaidrenderer.h"
#include "MermaidRender/rendercache.h"
#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramlayoutdispatch.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

namespace MermaidRender {

using namespace ZuvedovIdovev;

namespace {

constexpr double frameLimit = 4000;

struct Built
{
    bool ok = false;
    QSizeF size;
    QList<QList<QPointF>> routes;
    RenderScene scene;
    // The kind's own drawing from its layout, where it has one; else the scene is painted.
    std::function<void(QPainter &)> direct;
    // The frame comes from where the kind's own drawing paints, not from the scene.
    bool measured = false;
};

template<typename Layout>
QList<QList<QPointF>> routesOf(const Layout &layout)
{
    QList<QList<QPointF>> routes;
    if constexpr (std::is_same_v<Layout, FlowchartLayout> || std::is_same_v<Layout, ClassLayout>
                  || std::is_same_v<Layout, ERLayout> || std::is_same_v<Layout, StateLayout>
                  || std::is_same_v<Layout, SwimlaneLayout>) {
        for (const auto &edge : layout.edges)
            routes.append(edge.points);
    } else if constexpr (std::is_same_v<Layout, MindmapLayout> || std::is_same_v<Layout, GitGraphLayout>) {
        for (const auto &edge : layout.edges)
            routes.append({edge.from, edge.to});
    } else if constexpr (std::is_same_v<Layout, CynefinLayout>) {
        for (const auto &t : layout.transitions)
            routes.append({t.from, t.to});
    }
    return routes;
}

// Binds the font family and the text scale around `work`, as the layout saw them.
template<typename Work>
decltype(auto) withTextScope(const std::optional<QString> &family, double textScale, Work &&work)
{
    DiagramRenderer::FontFamilyBinding familyBinding(family);
    DiagramTextScale::Binding scaleBinding(textScale);
    return work();
}

std::function<void(QPainter &)> scoped(std::function<void(QPainter &)> inner,
                                       std::optional<QString> family, double textScale)
{
    if (textScale == 1.0 && !family)
        return inner;
    return [inner = std::move(inner), family = std::move(family), textScale](QPainter &painter) {
        withTextScope(family, textScale, [&] { inner(painter); });
    };
}

QRectF translated(const QRectF &r, const QPointF &d)
{
    return r.isNull() ? r : r.translated(d);
}

std::optional<DiagramImage> makeImage(const DiagramRenderer::PreparedDrawing &prepared,
                                      const DiagramTheme &theme)
{
    Q_UNUSED(theme);
    const auto frame = DiagramRenderer::imageFrame(prepared.routes, prepared.size.width(),
                                                   prepared.size.height(), prepared.drawnBounds);
    if (!frame)
        return std::nullopt;
    auto drawing = std::make_shared<const DiagramImage::Drawing>(prepared.draw);
    return DiagramImage(frame->size, frame->offset, std::move(drawing));
}

bool takesCaption(const MermaidDiagram &diagram)
{
    return !diagram.titleText().has_value();
}

} // namespace

DiagramRenderer::PreparedDrawing DiagramRenderer::draw(const MermaidDiagram &diagram,
                                                       const DiagramTheme &theme,
                                                       const DiagramSpacing &spacing)
{
    const double t = spacing.textScale();
    DiagramTextScale::Binding scale(t);
    const RenderTheme renderTheme = MermaidRenderer::renderTheme(theme);
    const TextMeasure measure = [](const QString &text, double size) { return textSize(text, size); };
    Built built = DiagramLayoutEngine::withSpacingTextScale(spacing, measure, [&](const TextMeasure &m) {
        return DiagramLayoutEngine::layoutAndBuild<Built>(
            diagram, m, spacing,
            [&](const auto &layout) {
                Built b;
                b.ok = true;
                b.size = layout.size;
                b.routes = routesOf(layout);
                b.scene = buildRenderScene(layout, renderTheme, m);
                using Layout = std::decay_t<decltype(layout)>;
                if constexpr (std::is_same_v<Layout, FlowchartLayout>) {
                    auto copy = std::make_shared<const FlowchartLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawFlowchart(*copy, theme, painter); };
                } else if constexpr (std::is_same_v<Layout, SequenceLayout>) {
                    auto copy = std::make_shared<const SequenceLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawSequence(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, StateLayout>) {
                    auto copy = std::make_shared<const StateLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawState(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, ClassLayout>) {
                    auto copy = std::make_shared<const ClassLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawClassDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, ERLayout>) {
                    auto copy = std::make_shared<const ERLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawERDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, GanttLayout>) {
                    auto copy = std::make_shared<const GanttLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawGantt(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, C4Layout>) {
                    auto copy = std::make_shared<const C4Layout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawC4Diagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, BlockLayout>) {
                    auto copy = std::make_shared<const BlockLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawBlockDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, ArchitectureLayout>) {
                    auto copy = std::make_shared<const ArchitectureLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawArchitectureDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, GitGraphLayout>) {
                    auto copy = std::make_shared<const GitGraphLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawGitGraph(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, JourneyLayout>) {
                    auto copy = std::make_shared<const JourneyLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawJourney(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, KanbanLayout>) {
                    auto copy = std::make_shared<const KanbanLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawKanbanBoard(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, EventModelingLayout>) {
                    auto copy = std::make_shared<const EventModelingLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawEventModeling(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, IshikawaLayout>) {
                    auto copy = std::make_shared<const IshikawaLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawIshikawa(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, SwimlaneLayout>) {
                    auto copy = std::make_shared<const SwimlaneLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawSwimlaneDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, MindmapLayout>) {
                    auto copy = std::make_shared<const MindmapLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawMindmap(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, CynefinLayout>) {
                    auto copy = std::make_shared<const CynefinLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawCynefin(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, TreeViewLayout>) {
                    auto copy = std::make_shared<const TreeViewLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawTreeView(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, VennLayout>) {
                    auto copy = std::make_shared<const VennLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawVennDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, PacketLayout>) {
                    auto copy = std::make_shared<const PacketLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawPacketDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, WardleyLayout>) {
                    auto copy = std::make_shared<const WardleyLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawWardleyMap(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, TimelineLayout>) {
                    auto copy = std::make_shared<const TimelineLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawTimeline(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, TreemapLayout>) {
                    auto copy = std::make_shared<const TreemapLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawTreemap(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, QuadrantLayout>) {
                    auto copy = std::make_shared<const QuadrantLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawQuadrantChart(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, RadarLayout>) {
                    auto copy = std::make_shared<const RadarLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawRadarChart(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, RequirementLayout>) {
                    auto copy = std::make_shared<const RequirementLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawRequirementDiagram(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, SankeyLayout>) {
                    auto copy = std::make_shared<const SankeyLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawSankey(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, XYChartLayout>) {
                    auto copy = std::make_shared<const XYChartLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawXYChart(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, ZenUMLLayout>) {
                    auto copy = std::make_shared<const ZenUMLLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawZenUML(*copy, theme, painter); };
                    b.measured = true;
                } else if constexpr (std::is_same_v<Layout, PieLayout>) {
                    auto copy = std::make_shared<const PieLayout>(layout);
                    b.direct = [copy, theme](QPainter &painter) { drawPie(*copy, theme, painter); };
                    b.measured = true;
                }
                return b;
            },
            Built{});
    });
    PreparedDrawing prepared;
    if (!built.ok)
        return prepared;
    if (t != 1.0) {
        for (RenderScene::Element &element : built.scene.elements)
            if (auto *text = std::get_if<RenderScene::Text>(&element))
                text->fontSize *= t;
    }
    prepared.size = built.size;
    prepared.routes = std::move(built.routes);
    prepared.drawnBounds = sceneBounds(built.scene);
    prepared.heldBytes = sceneBytes(built.scene);
    for (const auto &route : prepared.routes)
        prepared.heldBytes += route.size() * qint64(sizeof(QPointF));
    if (built.direct) {
        if (built.measured) {
            const QRectF around = QRectF(QPointF(0, 0), built.size).united(prepared.drawnBounds);
            prepared.drawnBounds = paintedBounds(built.direct, around);
        }
        prepared.draw = std::move(built.direct);
        return prepared;
    }
    auto scene = std::make_shared<const RenderScene>(std::move(built.scene));
    prepared.draw = [scene](QPainter &painter) { paintScene(*scene, painter); };
    return prepared;
}

DiagramRenderer::PreparedDrawing DiagramRenderer::prepare(const MermaidDiagram &diagram,
                                                          const DiagramTheme &theme,
                                                          const DiagramSpacing &spacing)
{
    const double t = spacing.textScale();
    PreparedDrawing prepared = withTextScope(theme.fontFamily(), t, [&] { return draw(diagram, theme, spacing); });
    prepared.draw = scoped(std::move(prepared.draw), theme.fontFamily(), t);
    return prepared;
}

DiagramRenderer::PreparedDrawing DiagramRenderer::addCaption(const PreparedDrawing &p,
                                                             const QString &title,
                                                             const DiagramTheme &theme,
                                                             const DiagramSpacing &spacing)
{
    const double t = spacing.textScale();
    return withTextScope(theme.fontFamily(), t, [&] {
        const double s = std::max(t, 1.0);
        const double band = 26 * s;
        const QSizeF titleSize = measure(title, 12.5 * t, semibold);
        const double c = titleSize.width();
        const double width = p.size.width() <= c + 16 ? c + 16 : p.size.width();
        const double dx = (width - p.size.width()) / 2;
        PreparedDrawing out;
        out.size = QSizeF(width, p.size.height() + band);
        for (const auto &route : p.routes) {
            QList<QPointF> moved;
            for (const QPointF &pt : route)
                moved.append(pt + QPointF(dx, band));
            out.routes.append(moved);
        }
        out.drawnBounds = translated(p.drawnBounds, QPointF(dx, band));
        if (!title.isEmpty()) {
            const QRectF titleRect(width / 2 - c / 2, 14 * s - titleSize.height() / 2, c, titleSize.height());
            out.drawnBounds = out.drawnBounds.isNull() ? titleRect : out.drawnBounds.united(titleRect);
        }
        out.heldBytes = p.heldBytes + title.size() * 2;
        const QColor ink = theme.ink();
        auto inner = p.draw;
        out.draw = scoped(
            [inner, title, ink, width, dx, band](QPainter &painter) {
                if (!title.isEmpty())
                    drawText(title, ink, painter, width / 2, 14 * effectiveTextScale(), 12.5, semibold);
                painter.save();
                painter.translate(dx, band);
                if (inner)
                    inner(painter);
                painter.restore();
            },
            theme.fontFamily(), t);
        return out;
    });
}

QRectF DiagramRenderer::paintedBounds(const std::function<void(QPainter &)> &draw, const QRectF &around)
{
    constexpr double margin = 256;
    const QRectF area = around.adjusted(-margin, -margin, margin, margin);
    if (!draw || !(area.width() > 0 && area.height() > 0) || !std::isfinite(area.width())
        || !std::isfinite(area.height()) || area.width() > 2 * frameLimit || area.height() > 2 * frameLimit)
        return {};
    // Large drawings are looked at coarser; every touched pixel counts whole.
    const double scale = std::min(1.0, std::sqrt(4e6 / (area.width() * area.height())));
    QImage raster(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    if (raster.isNull())
        return {};
    raster.fill(Qt::transparent);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        draw(painter);
    }
    int left = raster.width(), right = -1, top = raster.height(), bottom = -1;
    for (int y = 0; y < raster.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(raster.constScanLine(y));
        for (int x = 0; x < raster.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRectF(area.left() + left / scale, area.top() + top / scale, (right - left + 1) / scale,
                  (bottom - top + 1) / scale);
}

QRectF DiagramRenderer::routeBounds(const QList<QList<QPointF>> &routes, double width, double height)
{
    QRectF bounds(0, 0, width, height);
    for (const auto &route : routes)
        for (const QPointF &p : route)
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                bounds = bounds.united(QRectF(p.x() - 10, p.y() - 10, 20, 20));
    return bounds;
}

std::optional<DiagramRenderer::ImageFrame> DiagramRenderer::imageFrame(
    const QList<QList<QPointF>> &routes, double w, double h, const QRectF &drawnBounds)
{
    if (!(w > 0 && w < frameLimit && h > 0 && h < frameLimit))
        return std::nullopt;
    QRectF b = routeBounds(routes, w, h);
    // Whatever the drawing paints outside its layout's size joins the frame too.
    if (!drawnBounds.isNull() && std::isfinite(drawnBounds.width()) && std::isfinite(drawnBounds.height()))
        b = b.united(drawnBounds);
    if (!(b.width() < frameLimit && b.height() < frameLimit))
        return std::nullopt;
    return ImageFrame{QSizeF(b.width() + 12, b.height() + 12), QPointF(6 - b.left(), 6 - b.top())};
}

std::optional<DiagramImage> DiagramRenderer::captionedImage(const MermaidDiagram &diagram,
                                                            const std::optional<QString> &title,
                                                            const DiagramTheme &theme,
                                                            const DiagramSpacing &spacing)
{
    PreparedDrawing p = prepare(diagram, theme, spacing);
    if (!p.draw)
        return std::nullopt;
    if (title && takesCaption(diagram))
        p = addCaption(p, *title, theme, spacing);
    auto image = makeImage(p, theme);
    if (image)
        image->setAccessibilityDescription(MermaidAltText::describe(diagram));
    return image;
}

std::optional<DiagramImage> DiagramRenderer::image(const MermaidDiagram &diagram,
                                                   const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    return captionedImage(diagram, std::nullopt, theme, spacing);
}

namespace {

std::optional<DiagramImage> fromEntry(const RenderCache::EntryPtr &entry)
{
    if (!entry)
        return std::nullopt;
    DiagramImage copy = entry->image;
    if (entry->altText)
        copy.setAccessibilityDescription(*entry->altText);
    return copy;
}

} // namespace

std::optional<DiagramImage> DiagramRenderer::cachedImage(const QString &source,
                                                         const DiagramTheme &theme,
                                                         const DiagramSpacing &spacing)
{
    const RenderKey key(source, theme.fingerprint(), spacing.cacheKey());
    return fromEntry(RenderCache::shared().obtain(key, [&]() -> std::pair<RenderCache::EntryPtr, qint64> {
        const auto parsed = MermaidParser::parseWithMetadata(source);
        if (!parsed)
            return {nullptr, 0};
        PreparedDrawing p = prepare(parsed->diagram, theme, spacing);
        if (!p.draw)
            return {nullptr, 0};
        if (parsed->metadata.title && takesCaption(parsed->diagram))
            p = addCaption(p, *parsed->metadata.title, theme, spacing);
        auto image = makeImage(p, theme);
        if (!image)
            return {nullptr, 0};
        auto entry = std::make_shared<const RenderCache::Entry>(
            RenderCache::Entry{*image, MermaidAltText::describe(parsed->diagram)});
        return {entry, p.heldBytes + qint64(sizeof(RenderCache::Entry))};
    }));
}

std::optional<DiagramImage> DiagramRenderer::cachedImage(
    const QString &formatKey, const QString &source,
    const std::function<std::optional<MermaidDiagram>()> &parse, const DiagramTheme &theme,
    const DiagramSpacing &spacing)
{
    const RenderKey key(formatKey + QChar(0x0001) + source, theme.fingerprint(), spacing.cacheKey());
    return fromEntry(RenderCache::shared().obtain(key, [&]() -> std::pair<RenderCache::EntryPtr, qint64> {
        const auto diagram = parse();
        if (!diagram)
            return {nullptr, 0};
        PreparedDrawing p = prepare(*diagram, theme, spacing);
        if (!p.draw)
            return {nullptr, 0};
        auto image = makeImage(p, theme);
        if (!image)
            return {nullptr, 0};
        const QString description = MermaidAltText::describe(*diagram);
        image->setAccessibilityDescription(description);
        auto entry = std::make_shared<const RenderCache::Entry>(RenderCache::Entry{*image, description});
        return {entry, p.heldBytes + qint64(sizeof(RenderCache::Entry))};
    }));
}

std::optional<DiagramImage> DiagramRenderer::lookup(const QString &source, const DiagramTheme &theme,
                                                    const DiagramSpacing &spacing)
{
    return fromEntry(RenderCache::shared().find(RenderKey(source, theme.fingerprint(), spacing.cacheKey())));
}

} // namespace MermaidRender
