#pragma once

#include "MermaidRender/diagramimage.h"
#include "MermaidRender/diagramtheme.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {
class DiagramSpacing;
class MermaidDiagram;
struct RenderScene;
struct RenderTheme;
}

namespace MermaidRender {

// The public face of the diagram image renderer: source text in one of five formats to images,
// PNG, one-page PDF, RGBA rasters, render scenes and descriptions. Every failure is an absent
// result; callers supply their own failure text.
class MermaidRenderer
{
public:
    enum class DiagramSourceFormat { mermaid, dot, trellan, sqlDDL, gitLog };
    static const QList<DiagramSourceFormat> &allFormats();
    static QString rawValue(DiagramSourceFormat format);
    // Exact, case-sensitive.
    static std::optional<DiagramSourceFormat> formatFromRawValue(QStringView text);

    static std::optional<ZuvedovIdovev::MermaidDiagram> parse(const QString &source,
                                                              DiagramSourceFormat format);

    // Cached and captioned from the source's title line.
    static std::optional<DiagramImage> image(const QString &source, const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // Mermaid as above; other formats cached under their own key, without a caption.
    static std::optional<DiagramImage> image(const QString &source, DiagramSourceFormat format,
                                             const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // Not cached, no caption.
    static std::optional<DiagramImage> image(const ZuvedovIdovev::MermaidDiagram &diagram,
                                             const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // Not cached; captioned with `title` unless the model has its own; the description leads
    // with the title.
    static std::optional<DiagramImage> image(const ZuvedovIdovev::MermaidDiagram &diagram,
                                             const std::optional<QString> &title,
                                             const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // The cached image only, without rendering; none on a miss.
    static std::optional<DiagramImage> cachedImage(const QString &source, const DiagramTheme &theme,
                                                   const ZuvedovIdovev::DiagramSpacing &spacing);

    // image(source) on a pool thread. Cancelling the future before the render starts gives no
    // image and leaves the cache as it was; a render that has begun runs to its end.
    static QFuture<std::optional<DiagramImage>> renderImage(const QString &source,
                                                            const DiagramTheme &theme,
                                                            const ZuvedovIdovev::DiagramSpacing &spacing);

    static std::optional<QByteArray> pngData(const QString &source, const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    static std::optional<QByteArray> pngData(const QString &source, DiagramSourceFormat format,
                                             const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    static std::optional<QByteArray> pngData(const ZuvedovIdovev::MermaidDiagram &diagram,
                                             const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // The image at two pixels per point, as PNG bytes.
    static std::optional<QByteArray> encodePNG(const DiagramImage &image);
    static constexpr double pixelsPerPoint = 2;

    // One page, media box the image frame in points, opaque canvas; not cached.
    static std::optional<QByteArray> pdfData(const QString &source, const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);

    struct Raster
    {
        QByteArray pixels; // red, green, blue, alpha; premultiplied; 4 x width bytes a row
        int width = 0;
        int height = 0;
    };
    struct RGB
    {
        quint8 red = 0;
        quint8 green = 0;
        quint8 blue = 0;
    };
    // `targetWidth` in 1...4096; the height follows the aspect, at least 2, even, at most 4096.
    static std::optional<Raster> rgbaRaster(const QString &source, const DiagramTheme &theme,
                                            const ZuvedovIdovev::DiagramSpacing &spacing,
                                            int targetWidth, RGB background);
    static std::optional<Raster> rgbaRaster(const ZuvedovIdovev::MermaidDiagram &diagram,
                                            const DiagramTheme &theme,
                                            const ZuvedovIdovev::DiagramSpacing &spacing,
                                            int targetWidth, RGB background);
    static std::optional<Raster> rasterOf(const DiagramImage &image, int targetWidth, RGB background);

    static std::optional<ZuvedovIdovev::RenderScene> renderScene(
        const QString &source, const DiagramTheme &theme, const ZuvedovIdovev::DiagramSpacing &spacing);

    // renderScene() written by the SVG writer.
    static std::optional<QString> svg(const QString &source, const DiagramTheme &theme,
                                      const ZuvedovIdovev::DiagramSpacing &spacing);

    static std::optional<QString> altText(const QString &source);
    static std::optional<QString> altText(const QString &source, DiagramSourceFormat format);
    static QString altText(const ZuvedovIdovev::MermaidDiagram &diagram);

    static ZuvedovIdovev::RenderTheme renderTheme(const DiagramTheme &theme);
    // Text size at exactly `size` points, regular weight, no text scale.
    static QSizeF textMeasurer(const QString &text, double size);

    // The image's size in points, from the cached path; none when the source cannot be drawn.
    static std::optional<QSizeF> naturalSize(const QString &source, const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // The size of the cached image only, without parsing or laying out; none on a miss.
    static std::optional<QSizeF> cachedNaturalSize(const QString &source, const DiagramTheme &theme,
                                                   const ZuvedovIdovev::DiagramSpacing &spacing);
};

} // namespace MermaidRender
