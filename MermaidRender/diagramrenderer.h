#pragma once

#include "MermaidRender/diagramimage.h"
#include "ZuvedovIdovev/scene/renderscene.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QPainter;
class QPainterPath;
class QRawFont;
class QColor;

namespace ZuvedovIdovev {
struct FlowchartLayout;
struct SequenceLayout;
struct StateLayout;
struct PieLayout;
struct XYChartLayout;
struct ZenUMLLayout;
struct RadarLayout;
struct RequirementLayout;
struct SankeyLayout;
struct TimelineLayout;
struct TreemapLayout;
struct QuadrantLayout;
struct WardleyLayout;
struct PacketLayout;
struct TreeViewLayout;
struct VennLayout;
struct CynefinLayout;
struct SwimlaneLayout;
struct MindmapLayout;
struct KanbanLayout;
struct EventModelingLayout;
struct IshikawaLayout;
struct GitGraphLayout;
struct JourneyLayout;
struct ArchitectureLayout;
struct BlockLayout;
struct C4Layout;
struct GanttLayout;
struct ClassLayout;
struct ERLayout;
class DiagramSpacing;
class MermaidDiagram;
}

namespace MermaidRender {

class DiagramTheme;

// The frame every diagram image is made in: the kind dispatch, captions, image frames, the
// render cache's entries, text measuring and drawing, and the shape and connector primitives.
// Drawing space: origin top left, y down, one unit per point.
class DiagramRenderer
{
public:
    // Font weights on the desktop's scale: regular 0, heavier faces positive.
    static constexpr double regular = 0;
    static constexpr double medium = 0.23;
    static constexpr double semibold = 0.3;
    static constexpr double bold = 0.4;

    // ----- text -----

    // The font family of the render running on this thread; none outside a render.
    static std::optional<QString> currentFontFamily();
    class FontFamilyBinding
    {
    public:
        explicit FontFamilyBinding(std::optional<QString> family);
        ~FontFamilyBinding();
        FontFamilyBinding(const FontFamilyBinding &) = delete;
        FontFamilyBinding &operator=(const FontFamilyBinding &) = delete;

    private:
        std::optional<QString> m_previous;
    };

    // The font for an effective pixel size and weight: the bound family when installed (letter
    // case ignored), else the system font.
    static QRawFont font(double size, double weight);
    // A font of exactly that family, or none when the family is not installed.
    static std::optional<QRawFont> familyFont(const QString &family, double weight, double size);
    static double weightTrait(const QRawFont &font);
    static std::optional<QRawFont> weightCheckedFamilyFont(const QString &family, double size,
                                                           double weight);

    // One line's width and ascent plus descent, at an effective size. Characters the font lacks
    // are measured and drawn from an installed font that has them.
    static QSizeF measureLine(const QString &text, double size, double weight);
    // A label of one or more lines (line-break tags, "\n" pairs, line feeds).
    static QSizeF measure(const QString &text, double size, double weight);
    // The measure the layouts get: nominal size times the text scale, regular weight.
    static QSizeF textSize(const QString &text, double nominalSize);
    // Draws the label centred on (cx, cy) at the nominal size times the text scale.
    static void drawText(const QString &text, const QColor &color, QPainter &painter, double cx,
                         double cy, double nominalSize, double weight);
    // Draws one line at an effective size centred on (cx, cy), without splitting.
    static void drawLine(const QString &text, const QColor &color, QPainter &painter, double cx,
                         double cy, double size, double weight);

    static bool hasLineBreak(const QString &text);
    static QStringList brLines(const QString &text);

    // ----- shapes and connectors -----

    struct StyledRoute
    {
        QList<QPointF> points;
        bool dashed = false;
    };
    // Solid routes first, then dashed (4 on, 3 off); inner corners rounded with radius at most 5
    // and at most half of either segment.
    static void strokeRoutes(const QList<StyledRoute> &routes, const QColor &color,
                             QPainter &painter, double lineWidth);
    // The stroked path of one route with rounded inner corners.
    static QPainterPath roundedRoutePath(const QList<QPointF> &points, double maxRadius = 5);
    // The label centre that avoids the obstacles, the route's ends and earlier labels; the chosen
    // box is appended to `placed`.
    static QPointF placeEdgeLabel(const QList<QPointF> &route, const QString &label,
                                  const QList<QRectF> &avoid, QList<QRectF> &placed,
                                  double canvasWidth, double canvasHeight);
    static QPainterPath hexagonPath(const QRectF &rect);
    // Slanted flowchart outlines by shape name ("parallelogram", "parallelogramAlt", "trapezoid",
    // "trapezoidAlt", "asymmetric"); any other name gives a radius-4 rounded rectangle.
    static QPainterPath flowchartNodePath(const QString &shape, const QRectF &rect);
    // Appends the polyline to `path` with the route corner rule, starting a new subpath at its
    // first point; fewer than two points add nothing.
    static void addRoundedPolyline(const QList<QPointF> &points, QPainterPath &path);
    // The filled arrowhead: tip on `tip`, sides 8.5 at 0.4 rad to the line from `from`.
    static QPainterPath arrowHead(const QPointF &tip, const QPointF &from);

    // A label's canvas plate that leaves every box border in `borders` showing: the plate less
    // the borders' strokes of `borderWidth`.
    static QPainterPath labelPlate(const QRectF &plate, const QList<QPainterPath> &borders,
                                   double borderWidth = 1);

    // The pen drawing uses: butt caps, miter joins (limit 10), dashes given in points.
    static void setStroke(QPainter &painter, const QColor &color, double width, bool dashed = false);

    // ----- per-kind drawing -----

    static void drawFlowchart(const ZuvedovIdovev::FlowchartLayout &layout, const DiagramTheme &theme,
                              QPainter &painter);

    static void drawSequence(const ZuvedovIdovev::SequenceLayout &layout, const DiagramTheme &theme,
                             QPainter &painter);
    static void drawState(const ZuvedovIdovev::StateLayout &layout, const DiagramTheme &theme,
                          QPainter &painter);
    static void drawClassDiagram(const ZuvedovIdovev::ClassLayout &layout, const DiagramTheme &theme,
                                 QPainter &painter);
    static void drawERDiagram(const ZuvedovIdovev::ERLayout &layout, const DiagramTheme &theme,
                              QPainter &painter);
    static void drawGantt(const ZuvedovIdovev::GanttLayout &layout, const DiagramTheme &theme,
                          QPainter &painter);
    static void drawC4Diagram(const ZuvedovIdovev::C4Layout &layout, const DiagramTheme &theme,
                              QPainter &painter);
    static void drawBlockDiagram(const ZuvedovIdovev::BlockLayout &layout, const DiagramTheme &theme,
                                 QPainter &painter);
    static void drawArchitectureDiagram(const ZuvedovIdovev::ArchitectureLayout &layout,
                                        const DiagramTheme &theme, QPainter &painter);
    static void drawGitGraph(const ZuvedovIdovev::GitGraphLayout &layout, const DiagramTheme &theme,
                             QPainter &painter);
    static void drawJourney(const ZuvedovIdovev::JourneyLayout &layout, const DiagramTheme &theme,
                            QPainter &painter);
    static void drawKanbanBoard(const ZuvedovIdovev::KanbanLayout &layout, const DiagramTheme &theme,
                                QPainter &painter);
    static void drawEventModeling(const ZuvedovIdovev::EventModelingLayout &layout,
                                  const DiagramTheme &theme, QPainter &painter);
    static void drawIshikawa(const ZuvedovIdovev::IshikawaLayout &layout, const DiagramTheme &theme,
                             QPainter &painter);
    static void drawSwimlaneDiagram(const ZuvedovIdovev::SwimlaneLayout &layout,
                                    const DiagramTheme &theme, QPainter &painter);
    static void drawMindmap(const ZuvedovIdovev::MindmapLayout &layout, const DiagramTheme &theme,
                            QPainter &painter);
    static void drawCynefin(const ZuvedovIdovev::CynefinLayout &layout, const DiagramTheme &theme,
                            QPainter &painter);
    static void drawTreeView(const ZuvedovIdovev::TreeViewLayout &layout, const DiagramTheme &theme,
                             QPainter &painter);
    static void drawVennDiagram(const ZuvedovIdovev::VennLayout &layout, const DiagramTheme &theme,
                                QPainter &painter);
    static void drawPacketDiagram(const ZuvedovIdovev::PacketLayout &layout, const DiagramTheme &theme,
                                  QPainter &painter);
    static void drawWardleyMap(const ZuvedovIdovev::WardleyLayout &layout, const DiagramTheme &theme,
                               QPainter &painter);
    static void drawTimeline(const ZuvedovIdovev::TimelineLayout &layout, const DiagramTheme &theme,
                             QPainter &painter);
    static void drawTreemap(const ZuvedovIdovev::TreemapLayout &layout, const DiagramTheme &theme,
                            QPainter &painter);
    // A treemap cell's value as shown: "12" for whole values, "2.5" otherwise.
    static QString treemapValueText(double value);
    static void drawQuadrantChart(const ZuvedovIdovev::QuadrantLayout &layout, const DiagramTheme &theme,
                                  QPainter &painter);
    static void drawRadarChart(const ZuvedovIdovev::RadarLayout &layout, const DiagramTheme &theme,
                               QPainter &painter);
    static void drawRequirementDiagram(const ZuvedovIdovev::RequirementLayout &layout,
                                       const DiagramTheme &theme, QPainter &painter);
    static void drawSankey(const ZuvedovIdovev::SankeyLayout &layout, const DiagramTheme &theme,
                           QPainter &painter);
    static void drawXYChart(const ZuvedovIdovev::XYChartLayout &layout, const DiagramTheme &theme,
                            QPainter &painter);
    static void drawZenUML(const ZuvedovIdovev::ZenUMLLayout &layout, const DiagramTheme &theme,
                           QPainter &painter);
    static void drawPie(const ZuvedovIdovev::PieLayout &layout, const DiagramTheme &theme,
                        QPainter &painter);

    // Where `draw` leaves paint, found by running it on a raster around `around` (grown by a
    // margin); a null rectangle when it paints nothing there.
    static QRectF paintedBounds(const std::function<void(QPainter &)> &draw, const QRectF &around);

    // ----- the frame -----

    struct PreparedDrawing
    {
        QSizeF size;
        QList<QList<QPointF>> routes;
        // Everything the drawing paints, for the image frame; empty when unknown.
        QRectF drawnBounds;
        std::function<void(QPainter &)> draw;
        // Bytes the drawing holds, the cache's cost of an entry.
        qint64 heldBytes = 0;
    };
    struct ImageFrame
    {
        QSizeF size;
        QPointF offset;
    };

    static PreparedDrawing draw(const ZuvedovIdovev::MermaidDiagram &diagram,
                                const DiagramTheme &theme,
                                const ZuvedovIdovev::DiagramSpacing &spacing);
    // draw() under the theme's font family and the spacing's text scale; the drawing re-binds
    // both when it runs.
    static PreparedDrawing prepare(const ZuvedovIdovev::MermaidDiagram &diagram,
                                   const DiagramTheme &theme,
                                   const ZuvedovIdovev::DiagramSpacing &spacing);
    static PreparedDrawing addCaption(const PreparedDrawing &prepared, const QString &title,
                                      const DiagramTheme &theme,
                                      const ZuvedovIdovev::DiagramSpacing &spacing);
    static QRectF routeBounds(const QList<QList<QPointF>> &routes, double width, double height);
    // None when the layout or what it draws reaches 4000 points in either direction.
    static std::optional<ImageFrame> imageFrame(const QList<QList<QPointF>> &routes, double width,
                                                double height, const QRectF &drawnBounds = {});

    // Image of a parsed diagram with an optional caption (shown only when the model carries no
    // title of its own); not cached.
    static std::optional<DiagramImage> captionedImage(const ZuvedovIdovev::MermaidDiagram &diagram,
                                                      const std::optional<QString> &title,
                                                      const DiagramTheme &theme,
                                                      const ZuvedovIdovev::DiagramSpacing &spacing);
    static std::optional<DiagramImage> image(const ZuvedovIdovev::MermaidDiagram &diagram,
                                             const DiagramTheme &theme,
                                             const ZuvedovIdovev::DiagramSpacing &spacing);
    // The cached path: source text to image, captioned from its title line.
    static std::optional<DiagramImage> cachedImage(const QString &source, const DiagramTheme &theme,
                                                   const ZuvedovIdovev::DiagramSpacing &spacing);
    // The cached path of another source format: keyed by `formatKey`, U+0001 and the source.
    static std::optional<DiagramImage> cachedImage(
        const QString &formatKey, const QString &source,
        const std::function<std::optional<ZuvedovIdovev::MermaidDiagram>()> &parse,
        const DiagramTheme &theme, const ZuvedovIdovev::DiagramSpacing &spacing);
    // The image from the cache only; none on a miss.
    static std::optional<DiagramImage> lookup(const QString &source, const DiagramTheme &theme,
                                              const ZuvedovIdovev::DiagramSpacing &spacing);

    // Paints a render scene with the drawing semantics above (text as glyph runs).
    static void paintScene(const ZuvedovIdovev::RenderScene &scene, QPainter &painter,
                           bool withBackground = false);
    // The bounds of everything the scene paints (stroke widths, arrowheads and text included).
    static QRectF sceneBounds(const ZuvedovIdovev::RenderScene &scene);
    static qint64 sceneBytes(const ZuvedovIdovev::RenderScene &scene);
};

} // namespace MermaidRender
