#pragma once

#include "ZuvedovIdovev/scene/diagramcolor.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/rendertheme.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <QtCore/QJsonObject>

#include <expected>
#include <optional>
#include <variant>

namespace ZuvedovIdovev {

class MermaidDiagram;

// The flat, output-neutral drawing of one laid-out diagram: a canvas, a background and elements
// drawn in list order, each over the ones before it. Every element carries its own geometry and
// resolved colours.
struct RenderScene
{
    enum class FontWeight { regular, medium, semibold };

    struct Stroke
    {
        DiagramColor color;
        double width = 1;
        bool dashed = false;
    };

    struct RoundedRect
    {
        QRectF rect;
        double radius; // no initialiser: the path variant must stay default-constructible here
    };
    struct Ellipse
    {
        QRectF rect;
    };
    struct Polygon
    {
        QList<QPointF> points;
    };
    struct Move
    {
        QPointF point;
    };
    struct Line
    {
        QPointF point;
    };
    struct Quad
    {
        QPointF to;
        QPointF control;
    };
    struct Close
    {
    };
    using PathVerb = std::variant<Move, Line, Quad, Close>;
    struct Path
    {
        QList<PathVerb> verbs;
    };
    using ShapePath = std::variant<RoundedRect, Ellipse, Polygon, Path>;

    struct Shape
    {
        ShapePath path;
        std::optional<DiagramColor> fill;
        std::optional<Stroke> stroke;
    };

    struct Polyline
    {
        QList<QPointF> points;
        Stroke stroke;
        bool startArrow = false;
        bool endArrow = false;
    };

    struct Text
    {
        QString string;
        QPointF center;
        double fontSize = 12;
        FontWeight weight = FontWeight::regular;
        DiagramColor color;
        std::optional<DiagramColor> backing;
        double rotation = 0; // radians, clockwise on screen
    };

    using Element = std::variant<Shape, Polyline, Text>;

    QSizeF size;
    DiagramColor background;
    QList<Element> elements;

    static QString weightText(FontWeight weight);
    static std::optional<FontWeight> weightFromText(QStringView text);

    // How every builder finishes: multi-line texts become one text per line, stacked about the
    // text's centre in its turned frame; a multi-line text's backing becomes one plate drawn
    // before its lines.
    static RenderScene assemble(const QList<Element> &elements, const QSizeF &size,
                                const DiagramColor &background, const TextMeasure &measure);

    // The keyed coded form: records as objects in field order, points as [x, y], rectangles as
    // [[x, y], [w, h]], an element, path or verb as an object with exactly one case key. Reading
    // keeps every value as written.
    QJsonObject toJson() const;
    static std::expected<RenderScene, QString> fromJson(const QJsonObject &object);

    // Lays the diagram out under the spacing and hands it to its kind's builder; font sizes come
    // out multiplied by the spacing's text scale.
    static RenderScene build(const MermaidDiagram &diagram, const RenderTheme &theme,
                             const TextMeasure &measure, const DiagramSpacing &spacing);
    // The kind's layout and builder without the text-scale steps.
    static RenderScene buildForKind(const MermaidDiagram &diagram, const RenderTheme &theme,
                                    const TextMeasure &measure, const DiagramSpacing &spacing);
};

// The point at fraction `fraction` (clamped to 0...1) of the polyline's length; (0, 0) for no
// points, the first point for a line of no length.
QPointF pointAlong(const QList<QPointF> &points, double fraction = 0.5);

// A text box estimated without a measure: 6 points per character (at least one), 14 high.
QSizeF estimatedTextSize(const QString &text);
// The top-left corner of the estimated box centred on `center`.
QPointF estimatedTextOrigin(const QString &text, const QPointF &center);

} // namespace ZuvedovIdovev
