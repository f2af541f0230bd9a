#pragma once

#include "ZuvedovIdovev/export/wirecoding.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <variant>

namespace ZuvedovIdovev {

struct RenderScene;

// The versioned interchange form of a render scene: plain values that code themselves as keyed
// objects (here JSON). Colours are "#RRGGBBAA" strings, weights their names, cases objects
// tagged by "type". A scene becomes wire with every length on a 1/256 grid, so writing the
// scene of a read document gives the same document again.
struct SceneWire
{
    static constexpr qint64 currentVersion = 1;

    // The nested records have no member initialisers (a GCC 12 limit for types used in a
    // variant inside their enclosing class); build them with braces.

    struct Point
    {
        double x;
        double y;
        friend bool operator==(const Point &, const Point &) = default;
    };
    struct Size
    {
        double w;
        double h;
        friend bool operator==(const Size &, const Size &) = default;
    };
    struct Rect
    {
        double x;
        double y;
        double w;
        double h;
        friend bool operator==(const Rect &, const Rect &) = default;
    };
    struct Stroke
    {
        QString color;
        double width;
        bool dashed;
        friend bool operator==(const Stroke &, const Stroke &) = default;
    };

    struct RoundedRect
    {
        Rect rect;
        double radius;
        friend bool operator==(const RoundedRect &, const RoundedRect &) = default;
    };
    struct Ellipse
    {
        Rect rect;
        friend bool operator==(const Ellipse &, const Ellipse &) = default;
    };
    struct Polygon
    {
        QList<Point> points;
        friend bool operator==(const Polygon &, const Polygon &) = default;
    };
    struct Move
    {
        Point point;
        friend bool operator==(const Move &, const Move &) = default;
    };
    struct Line
    {
        Point point;
        friend bool operator==(const Line &, const Line &) = default;
    };
    struct Quad
    {
        Point to;
        Point control;
        friend bool operator==(const Quad &, const Quad &) = default;
    };
    struct Close
    {
        friend bool operator==(const Close &, const Close &) = default;
    };
    using PathVerb = std::variant<Move, Line, Quad, Close>;
    struct Path
    {
        QList<PathVerb> verbs;
        friend bool operator==(const Path &, const Path &) = default;
    };
    using ShapePath = std::variant<RoundedRect, Ellipse, Polygon, Path>;

    struct Shape
    {
        ShapePath path;
        std::optional<QString> fill;
        std::optional<Stroke> stroke;
        friend bool operator==(const Shape &, const Shape &) = default;
    };
    struct Polyline
    {
        QList<Point> points;
        Stroke stroke;
        bool startArrow;
        bool endArrow;
        friend bool operator==(const Polyline &, const Polyline &) = default;
    };
    struct Text
    {
        QString string;
        Point center;
        double fontSize;
        QString weight;
        QString color;
        std::optional<QString> backing;
        double rotation;
        friend bool operator==(const Text &, const Text &) = default;
    };
    using Element = std::variant<Shape, Polyline, Text>;

    // Why a wire value is no render scene: a string that is no colour or no weight name.
    struct DecodeError
    {
        enum class Kind { badColor, badWeight };
        Kind kind = Kind::badColor;
        QString string;
        friend bool operator==(const DecodeError &, const DecodeError &) = default;
    };

    qint64 version = currentVersion;
    Size size;
    QString background;
    QList<Element> elements;

    SceneWire() = default;
    SceneWire(qint64 version, Size size, QString background, QList<Element> elements)
        : version(version), size(size), background(std::move(background)), elements(std::move(elements))
    {
    }
    explicit SceneWire(const RenderScene &scene);

    // The scene the wire describes; numbers are taken as they are. The first bad string fails.
    std::expected<RenderScene, DecodeError> scene() const;

    // A length on the 1/256 grid, halves away from zero.
    static double q(double length);

    QJsonObject toJson() const;
    // Fails with the first missing key or wrong value in reading order, an unknown "type", or a
    // version newer than `currentVersion` (never read by older rules).
    static WireDecoded<SceneWire> fromJson(const QJsonObject &object);

    static QJsonObject textJson(const Text &text);
    static WireDecoded<Text> textFromJson(const QJsonObject &object, const QString &path = {});

    friend bool operator==(const SceneWire &, const SceneWire &) = default;
};

} // namespace ZuvedovIdovev
