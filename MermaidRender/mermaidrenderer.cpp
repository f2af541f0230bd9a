#include "MermaidRender/mermaidrenderer.h"

#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/pngencoder.h"
#include "MermaidRender/renderlogging.h"
#include "ZuvedovIdovev/alttext/mermaidalttext.h"
#include "ZuvedovIdovev/export/svgrenderer.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/readers/dotparser.h"
#include "ZuvedovIdovev/readers/gitlogparser.h"
#include "ZuvedovIdovev/readers/sqlddlparser.h"
#include "ZuvedovIdovev/readers/workflowparser.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/gitgraph.h"
#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/scene/rendertheme.h"

#include <QtCore/QBuffer>
#include <QtCore/QPromise>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <cmath>

namespace MermaidRender {

using namespace ZuvedovIdovev;

namespace {

constexpr int rasterLimit = 4096;

RenderScene moved(RenderScene scene, const QPointF &d)
{
    const auto shift = [&](QList<QPointF> &points) {
        for (QPointF &p : points)
            p += d;
    };
    for (RenderScene::Element &element : scene.elements) {
        if (auto *shape = std::get_if<RenderScene::Shape>(&element)) {
            if (auto *r = std::get_if<RenderScene::RoundedRect>(&shape->path))
                r->rect.translate(d);
            else if (auto *e = std::get_if<RenderScene::Ellipse>(&shape->path))
                e->rect.translate(d);
            else if (auto *polygon = std::get_if<RenderScene::Polygon>(&shape->path))
                shift(polygon->points);
            else if (auto *path = std::get_if<RenderScene::Path>(&shape->path))
                for (RenderScene::PathVerb &verb : path->verbs)
                    std::visit(
                        [&](auto &v) {
                            using V = std::decay_t<decltype(v)>;
                            if constexpr (std::is_same_v<V, RenderScene::Quad>) {
                                v.to += d;
                                v.control += d;
                            } else if constexpr (!std::is_same_v<V, RenderScene::Close>) {
                                v.point += d;
                            }
                        },
                        verb);
        } else if (auto *line = std::get_if<RenderScene::Polyline>(&element)) {
            shift(line->points);
        } else if (auto *text = std::get_if<RenderScene::Text>(&element)) {
            text->center += d;
        }
    }
    return scene;
}

// The scene with a canvas that holds everything it draws: a side that something reaches past by
// more than a point (a title wider than the diagram, say; not half an outline on the edge) moves
// out to 6 points beyond it, as the image frame does. A scene drawn within its canvas is
// returned as it is.
RenderScene withDrawingOnCanvas(const RenderScene &scene)
{
    const QRectF drawn = DiagramRenderer::sceneBounds(scene);
    if (drawn.isNull() || !std::isfinite(drawn.width()) || !std::isfinite(drawn.height()))
        return scene;
    const double width = scene.size.width(), height = scene.size.height();
    const double left = drawn.left() < -1 ? drawn.left() - 6 : 0;
    const double top = drawn.top() < -1 ? drawn.top() - 6 : 0;
    const double right = drawn.right() > width + 1 ? drawn.right() + 6 : width;
    const double bottom = drawn.bottom() > height + 1 ? drawn.bottom() + 6 : height;
    if (left == 0 && top == 0 && right == width && bottom == height)
        return scene;
    RenderScene fitted = moved(scene, QPointF(-left, -top));
    fitted.size = QSizeF(right - left, bottom - top);
    return fitted;
}

} // namespace

const QList<MermaidRenderer::DiagramSourceFormat> &MermaidRenderer::allFormats()
{
    static const QList<DiagramSourceFormat> formats{DiagramSourceFormat::mermaid, DiagramSourceFormat::dot,
                                                    DiagramSourceFormat::trellan, DiagramSourceFormat::sqlDDL,
                                                    DiagramSourceFormat::gitLog};
    return formats;
}

QString MermaidRenderer::rawValue(DiagramSourceFormat format)
{
    switch (format) {
    case DiagramSourceFormat::mermaid: return QStringLiteral("mermaid");
    case DiagramSourceFormat::dot: return QStringLiteral("dot");
    case DiagramSourceFormat::trellan: return QStringLiteral("trellan");
    case DiagramSourceFormat::sqlDDL: return QStringLiteral("sqlDDL");
    case DiagramSourceFormat::gitLog: return QStringLiteral("gitLog");
    }
    return {};
}

std::optional<MermaidRenderer::DiagramSourceFormat> MermaidRenderer::formatFromRawValue(QStringView text)
{
    for (DiagramSourceFormat format : allFormats())
        if (rawValue(format) == text)
            return format;
    return std::nullopt;
}

std::optional<MermaidDiagram> MermaidRenderer::parse(const QString &source, DiagramSourceFormat format)
{
    switch (format) {
    case DiagramSourceFormat::mermaid:
        return MermaidParser::parse(source);
    case DiagramSourceFormat::dot:
        if (auto f = DOTParser::parse(source))
            return MermaidDiagram(MermaidDiagram::Kind::flowchart, std::move(*f));
        return std::nullopt;
    case DiagramSourceFormat::trellan:
        if (auto f = TrellanParser::parse(source))
            return MermaidDiagram(MermaidDiagram::Kind::flowchart, std::move(*f));
        return std::nullopt;
    case DiagramSourceFormat::sqlDDL:
        if (auto er = SQLDDLParser::parse(source))
            return MermaidDiagram(MermaidDiagram::Kind::er, std::move(*er));
        return std::nullopt;
    case DiagramSourceFormat::gitLog:
        if (auto git = GitLogParser::parse(source))
            return MermaidDiagram(MermaidDiagram::Kind::gitGraph, std::move(*git));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DiagramImage> MermaidRenderer::image(const QString &source, const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    return DiagramRenderer::cachedImage(source, theme, spacing);
}

std::optional<DiagramImage> MermaidRenderer::image(const QString &source, DiagramSourceFormat format,
                                                   const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    if (format == DiagramSourceFormat::mermaid)
        return image(source, theme, spacing);
    return DiagramRenderer::cachedImage(rawValue(format), source,
                                        [&] { return parse(source, format); }, theme, spacing);
}

std::optional<DiagramImage> MermaidRenderer::image(const MermaidDiagram &diagram,
                                                   const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    return DiagramRenderer::image(diagram, theme, spacing);
}

std::optional<DiagramImage> MermaidRenderer::image(const MermaidDiagram &diagram,
                                                   const std::optional<QString> &title,
                                                   const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    auto picture = DiagramRenderer::captionedImage(diagram, title, theme, spacing);
    if (!picture)
        return std::nullopt;
    QString description = MermaidAltText::describe(diagram);
    if (title && !title->isEmpty())
        description = *title + QStringLiteral(". ") + description;
    picture->setAccessibilityDescription(description);
    return picture;
}

std::optional<DiagramImage> MermaidRenderer::cachedImage(const QString &source,
                                                         const DiagramTheme &theme,
                                                         const DiagramSpacing &spacing)
{
    return DiagramRenderer::lookup(source, theme, spacing);
}

QFuture<std::optional<DiagramImage>> MermaidRenderer::renderImage(const QString &source,
                                                                  const DiagramTheme &theme,
                                                                  const DiagramSpacing &spacing)
{
    auto promise = std::make_shared<QPromise<std::optional<DiagramImage>>>();
    QFuture<std::optional<DiagramImage>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, source, theme, spacing] {
        if (promise->isCanceled()) {
            promise->addResult(std::optional<DiagramImage>());
        } else {
            promise->addResult(image(source, theme, spacing));
        }
        promise->finish();
    });
    return future;
}

std::optional<QByteArray> MermaidRenderer::encodePNG(const DiagramImage &picture)
{
    return MermaidRender::encodePNG(picture.toImage(pixelsPerPoint));
}

std::optional<QByteArray> MermaidRenderer::pngData(const QString &source, const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    const auto picture = image(source, theme, spacing);
    return picture ? encodePNG(*picture) : std::nullopt;
}

std::optional<QByteArray> MermaidRenderer::pngData(const QString &source, DiagramSourceFormat format,
                                                   const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    const auto picture = image(source, format, theme, spacing);
    return picture ? encodePNG(*picture) : std::nullopt;
}

std::optional<QByteArray> MermaidRenderer::pngData(const MermaidDiagram &diagram,
                                                   const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    const auto picture = image(diagram, theme, spacing);
    return picture ? encodePNG(*picture) : std::nullopt;
}

std::optional<QByteArray> MermaidRenderer::pdfData(const QString &source, const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    const auto parsed = MermaidParser::parseWithMetadata(source);
    if (!parsed)
        return std::nullopt;
    auto prepared = DiagramRenderer::prepare(parsed->diagram, theme, spacing);
    if (!prepared.draw)
        return std::nullopt;
    if (parsed->metadata.title && !parsed->diagram.titleText())
        prepared = DiagramRenderer::addCaption(prepared, *parsed->metadata.title, theme, spacing);
    const auto frame = DiagramRenderer::imageFrame(prepared.routes, prepared.size.width(),
                                                   prepared.size.height(), prepared.drawnBounds);
    if (!frame)
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one drawing unit per point
        // The writer keeps whole points: round up so nothing drawn falls off the page.
        const QSizeF page(std::ceil(frame->size.width()), std::ceil(frame->size.height()));
        writer.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Vostrel"));
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.fillRect(QRectF(QPointF(0, 0), page), theme.canvas());
        painter.translate(frame->offset);
        prepared.draw(painter);
        painter.end();
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<MermaidRenderer::Raster> MermaidRenderer::rasterOf(const DiagramImage &picture,
                                                                 int targetWidth, RGB background)
{
    if (!(targetWidth > 0 && targetWidth <= rasterLimit))
        return std::nullopt;
    const QSize pixels = DiagramImage::pixelSize(picture.size(), pixelsPerPoint);
    if (pixels.width() < 1 || pixels.height() < 1)
        return std::nullopt;
    const double exact = double(pixels.height()) * double(targetWidth) / double(pixels.width());
    if (!std::isfinite(exact) || exact > rasterLimit)
        return std::nullopt;
    qint64 height = qint64(std::round(exact)); // halves away from zero
    if (height < 2)
        height = 2;
    if (height % 2 != 0)
        ++height;
    height = std::min<qint64>(height, rasterLimit);
    QImage canvas(targetWidth, int(height), QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(QColor(background.red, background.green, background.blue));
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        picture.paint(painter, QRectF(0, 0, targetWidth, double(height)));
    }
    Raster raster;
    raster.width = targetWidth;
    raster.height = int(height);
    const qint64 rowBytes = qint64(targetWidth) * 4;
    raster.pixels.resize(rowBytes * height);
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(raster.pixels.data() + rowBytes * y, canvas.constScanLine(y), size_t(rowBytes));
    return raster;
}

std::optional<MermaidRenderer::Raster> MermaidRenderer::rgbaRaster(const QString &source,
                                                                   const DiagramTheme &theme,
                                                                   const DiagramSpacing &spacing,
                                                                   int targetWidth, RGB background)
{
    const auto picture = image(source, theme, spacing);
    return picture ? rasterOf(*picture, targetWidth, background) : std::nullopt;
}

std::optional<MermaidRenderer::Raster> MermaidRenderer::rgbaRaster(const MermaidDiagram &diagram,
                                                                   const DiagramTheme &theme,
                                                                   const DiagramSpacing &spacing,
                                                                   int targetWidth, RGB background)
{
    const auto picture = image(diagram, theme, spacing);
    return picture ? rasterOf(*picture, targetWidth, background) : std::nullopt;
}

RenderTheme MermaidRenderer::renderTheme(const DiagramTheme &theme)
{
    const DiagramTheme::Resolved &r = theme.resolved();
    return RenderTheme(r.ink, r.accent, r.canvas, r.hairline, r.secondaryText, r.tertiaryText,
                       r.palette, theme.prefersDark());
}

QSizeF MermaidRenderer::textMeasurer(const QString &text, double size)
{
    return DiagramRenderer::measure(text, size, DiagramRenderer::regular);
}

std::optional<RenderScene> MermaidRenderer::renderScene(const QString &source,
                                                        const DiagramTheme &theme,
                                                        const DiagramSpacing &spacing)
{
    const auto diagram = MermaidParser::parse(source);
    if (!diagram)
        return std::nullopt;
    return RenderScene::build(*diagram, renderTheme(theme), &MermaidRenderer::textMeasurer, spacing);
}

std::optional<QString> MermaidRenderer::svg(const QString &source, const DiagramTheme &theme,
                                            const DiagramSpacing &spacing)
{
    const auto scene = renderScene(source, theme, spacing);
    if (!scene)
        return std::nullopt;
    return SVGRenderer::svg(withDrawingOnCanvas(*scene));
}

std::optional<QString> MermaidRenderer::altText(const QString &source)
{
    return MermaidAltText::describe(QStringView(source));
}

std::optional<QString> MermaidRenderer::altText(const QString &source, DiagramSourceFormat format)
{
    if (format == DiagramSourceFormat::mermaid)
        return altText(source);
    const auto diagram = parse(source, format);
    if (!diagram)
        return std::nullopt;
    return MermaidAltText::describe(*diagram);
}

QString MermaidRenderer::altText(const MermaidDiagram &diagram)
{
    return MermaidAltText::describe(diagram);
}

std::optional<QSizeF> MermaidRenderer::naturalSize(const QString &source, const DiagramTheme &theme,
                                                   const DiagramSpacing &spacing)
{
    const auto picture = image(source, theme, spacing);
    if (!picture)
        return std::nullopt;
    return picture->size();
}

std::optional<QSizeF> MermaidRenderer::cachedNaturalSize(const QString &source,
                                                         const DiagramTheme &theme,
                                                         const DiagramSpacing &spacing)
{
    const auto picture = cachedImage(source, theme, spacing);
    if (!picture)
        return std::nullopt;
    return picture->size();
}

} // namespace MermaidRender
