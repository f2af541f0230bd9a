#include "ZuvedovIdovev/export/scenewire.h"

#include "ZuvedovIdovev/scene/renderscene.h"

#include <cmath>

// Unwraps a decoded value or returns its error from the enclosing function.
#define WIRE_TRY(name, expression)                                                                 \
    auto name##Decoded = (expression);                                                             \
    if (!name##Decoded)                                                                            \
        return std::unexpected(name##Decoded.error());                                             \
    auto name = std::move(*name##Decoded)

namespace ZuvedovIdovev {

namespace {

using W = SceneWire;

QString colorString(const DiagramColor &color) { return u'#' + color.hexString(); }

W::Point point(const QPointF &p) { return {W::q(p.x()), W::q(p.y())}; }
W::Rect rect(const QRectF &r) { return {W::q(r.x()), W::q(r.y()), W::q(r.width()), W::q(r.height())}; }
W::Stroke stroke(const RenderScene::Stroke &s) { return {colorString(s.color), W::q(s.width), s.dashed}; }
QList<W::Point> points(const QList<QPointF> &list)
{
    QList<W::Point> out;
    out.reserve(list.size());
    for (const QPointF &p : list)
        out.append(point(p));
    return out;
}

W::ShapePath shapePath(const RenderScene::ShapePath &path)
{
    return std::visit(
        [](const auto &p) -> W::ShapePath {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, RenderScene::RoundedRect>) {
                return W::RoundedRect{rect(p.rect), W::q(p.radius)};
            } else if constexpr (std::is_same_v<P, RenderScene::Ellipse>) {
                return W::Ellipse{rect(p.rect)};
            } else if constexpr (std::is_same_v<P, RenderScene::Polygon>) {
                return W::Polygon{points(p.points)};
            } else {
                W::Path out;
                for (const RenderScene::PathVerb &verb : p.verbs)
                    out.verbs.append(std::visit(
                        [](const auto &v) -> W::PathVerb {
                            using V = std::decay_t<decltype(v)>;
                            if constexpr (std::is_same_v<V, RenderScene::Move>)
                                return W::Move{point(v.point)};
                            else if constexpr (std::is_same_v<V, RenderScene::Line>)
                                return W::Line{point(v.point)};
                            else if constexpr (std::is_same_v<V, RenderScene::Quad>)
                                return W::Quad{point(v.to), point(v.control)};
                            else
                                return W::Close{};
                        },
                        verb));
                return out;
            }
        },
        path);
}

// --- writing -------------------------------------------------------------------------------

QJsonObject pointJson(const W::Point &p) { return {{u"x"_qs, p.x}, {u"y"_qs, p.y}}; }
QJsonObject rectJson(const W::Rect &r) { return {{u"x"_qs, r.x}, {u"y"_qs, r.y}, {u"w"_qs, r.w}, {u"h"_qs, r.h}}; }
QJsonObject strokeJson(const W::Stroke &s)
{
    return {{u"color"_qs, s.color}, {u"width"_qs, s.width}, {u"dashed"_qs, s.dashed}};
}
QJsonArray pointsJson(const QList<W::Point> &list)
{
    QJsonArray array;
    for (const W::Point &p : list)
        array.append(pointJson(p));
    return array;
}

QJsonObject verbJson(const W::PathVerb &verb)
{
    return std::visit(
        [](const auto &v) -> QJsonObject {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, W::Move>)
                return {{u"type"_qs, u"move"_qs}, {u"point"_qs, pointJson(v.point)}};
            else if constexpr (std::is_same_v<V, W::Line>)
                return {{u"type"_qs, u"line"_qs}, {u"point"_qs, pointJson(v.point)}};
            else if constexpr (std::is_same_v<V, W::Quad>)
                return {{u"type"_qs, u"quad"_qs}, {u"to"_qs, pointJson(v.to)}, {u"control"_qs, pointJson(v.control)}};
            else
                return {{u"type"_qs, u"close"_qs}};
        },
        verb);
}

QJsonObject pathJson(const W::ShapePath &path)
{
    return std::visit(
        [](const auto &p) -> QJsonObject {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, W::RoundedRect>) {
                return {{u"type"_qs, u"roundedRect"_qs}, {u"rect"_qs, rectJson(p.rect)}, {u"radius"_qs, p.radius}};
            } else if constexpr (std::is_same_v<P, W::Ellipse>) {
                return {{u"type"_qs, u"ellipse"_qs}, {u"rect"_qs, rectJson(p.rect)}};
            } else if constexpr (std::is_same_v<P, W::Polygon>) {
                return {{u"type"_qs, u"polygon"_qs}, {u"points"_qs, pointsJson(p.points)}};
            } else {
                QJsonArray verbs;
                for (const W::PathVerb &v : p.verbs)
                    verbs.append(verbJson(v));
                return {{u"type"_qs, u"path"_qs}, {u"verbs"_qs, verbs}};
            }
        },
        path);
}

QJsonObject elementJson(const W::Element &element)
{
    return std::visit(
        [](const auto &e) -> QJsonObject {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, W::Shape>) {
                QJsonObject o{{u"type"_qs, u"shape"_qs}, {u"path"_qs, pathJson(e.path)}};
                if (e.fill)
                    o.insert(u"fill"_qs, *e.fill);
                if (e.stroke)
                    o.insert(u"stroke"_qs, strokeJson(*e.stroke));
                return o;
            } else if constexpr (std::is_same_v<E, W::Polyline>) {
                return {{u"type"_qs, u"polyline"_qs},
                        {u"points"_qs, pointsJson(e.points)},
                        {u"stroke"_qs, strokeJson(e.stroke)},
                        {u"startArrow"_qs, e.startArrow},
                        {u"endArrow"_qs, e.endArrow}};
            } else {
                QJsonObject o = SceneWire::textJson(e);
                o.insert(u"type"_qs, u"text"_qs);
                return o;
            }
        },
        element);
}

// --- reading -------------------------------------------------------------------------------

QString indexed(const QString &path, qsizetype i) { return path + u'[' + QString::number(i) + u']'; }

WireDecoded<QJsonObject> objectAt(const QJsonArray &array, qsizetype i, const QString &path)
{
    const QJsonValue v = array.at(i);
    if (!v.isObject())
        return std::unexpected(WireReader::mismatch(indexed(path, i), u"an object"_qs));
    return v.toObject();
}

WireDecoded<W::Point> pointFrom(const QJsonObject &o, const QString &path)
{
    const WireReader r(o, path);
    WIRE_TRY(x, r.number(u"x"_qs));
    WIRE_TRY(y, r.number(u"y"_qs));
    return W::Point{x, y};
}

WireDecoded<W::Point> pointAt(const WireReader &r, const QString &key)
{
    WIRE_TRY(o, r.object(key));
    return pointFrom(o, r.pathOf(key));
}

WireDecoded<QList<W::Point>> pointsAt(const WireReader &r, const QString &key)
{
    WIRE_TRY(array, r.array(key));
    const QString path = r.pathOf(key);
    QList<W::Point> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        WIRE_TRY(o, objectAt(array, i, path));
        WIRE_TRY(p, pointFrom(o, indexed(path, i)));
        out.append(p);
    }
    return out;
}

WireDecoded<W::Rect> rectAt(const WireReader &r, const QString &key)
{
    WIRE_TRY(o, r.object(key));
    const WireReader in(o, r.pathOf(key));
    WIRE_TRY(x, in.number(u"x"_qs));
    WIRE_TRY(y, in.number(u"y"_qs));
    WIRE_TRY(w, in.number(u"w"_qs));
    WIRE_TRY(h, in.number(u"h"_qs));
    return W::Rect{x, y, w, h};
}

WireDecoded<W::Stroke> strokeFrom(const QJsonObject &o, const QString &path)
{
    const WireReader r(o, path);
    WIRE_TRY(color, r.string(u"color"_qs));
    WIRE_TRY(width, r.number(u"width"_qs));
    WIRE_TRY(dashed, r.boolean(u"dashed"_qs));
    return W::Stroke{color, width, dashed};
}

WireCodingError unknownType(const QString &path, const QString &prefix, const QString &value)
{
    return {WireCodingError::Kind::dataCorrupted, path, prefix + u'"' + value + u'"'};
}

WireDecoded<W::PathVerb> verbFrom(const QJsonObject &o, const QString &path)
{
    const WireReader r(o, path);
    WIRE_TRY(type, r.string(u"type"_qs));
    if (type == u"move") {
        WIRE_TRY(p, pointAt(r, u"point"_qs));
        return W::Move{p};
    }
    if (type == u"line") {
        WIRE_TRY(p, pointAt(r, u"point"_qs));
        return W::Line{p};
    }
    if (type == u"quad") {
        WIRE_TRY(to, pointAt(r, u"to"_qs));
        WIRE_TRY(control, pointAt(r, u"control"_qs));
        return W::Quad{to, control};
    }
    if (type == u"close")
        return W::Close{};
    return std::unexpected(unknownType(r.pathOf(u"type"_qs), u"unknown PathVerb type "_qs, type));
}

WireDecoded<W::ShapePath> pathFrom(const QJsonObject &o, const QString &path)
{
    const WireReader r(o, path);
    WIRE_TRY(type, r.string(u"type"_qs));
    if (type == u"roundedRect") {
        WIRE_TRY(box, rectAt(r, u"rect"_qs));
        WIRE_TRY(radius, r.number(u"radius"_qs));
        return W::RoundedRect{box, radius};
    }
    if (type == u"ellipse") {
        WIRE_TRY(box, rectAt(r, u"rect"_qs));
        return W::Ellipse{box};
    }
    if (type == u"polygon") {
        WIRE_TRY(list, pointsAt(r, u"points"_qs));
        return W::Polygon{list};
    }
    if (type == u"path") {
        WIRE_TRY(array, r.array(u"verbs"_qs));
        const QString verbsPath = r.pathOf(u"verbs"_qs);
        W::Path out;
        for (qsizetype i = 0; i < array.size(); ++i) {
            WIRE_TRY(vo, objectAt(array, i, verbsPath));
            WIRE_TRY(verb, verbFrom(vo, indexed(verbsPath, i)));
            out.verbs.append(verb);
        }
        return out;
    }
    return std::unexpected(unknownType(r.pathOf(u"type"_qs), u"unknown ShapePath type "_qs, type));
}

WireDecoded<W::Element> elementFrom(const QJsonObject &o, const QString &path)
{
    const WireReader r(o, path);
    WIRE_TRY(type, r.string(u"type"_qs));
    if (type == u"shape") {
        WIRE_TRY(po, r.object(u"path"_qs));
        WIRE_TRY(shape, pathFrom(po, r.pathOf(u"path"_qs)));
        WIRE_TRY(fill, r.optionalString(u"fill"_qs));
        WIRE_TRY(so, r.optionalObject(u"stroke"_qs));
        std::optional<W::Stroke> s;
        if (so) {
            WIRE_TRY(read, strokeFrom(*so, r.pathOf(u"stroke"_qs)));
            s = read;
        }
        return W::Shape{shape, fill, s};
    }
    if (type == u"polyline") {
        WIRE_TRY(list, pointsAt(r, u"points"_qs));
        WIRE_TRY(so, r.object(u"stroke"_qs));
        WIRE_TRY(s, strokeFrom(so, r.pathOf(u"stroke"_qs)));
        WIRE_TRY(startArrow, r.boolean(u"startArrow"_qs));
        WIRE_TRY(endArrow, r.boolean(u"endArrow"_qs));
        return W::Polyline{list, s, startArrow, endArrow};
    }
    if (type == u"text") {
        WIRE_TRY(text, SceneWire::textFromJson(o, path));
        return text;
    }
    return std::unexpected(unknownType(r.pathOf(u"type"_qs), u"unknown Element type "_qs, type));
}

// --- wire to scene -------------------------------------------------------------------------

using SceneDecoded = std::expected<DiagramColor, W::DecodeError>;

SceneDecoded colorFrom(const QString &text)
{
    if (const auto color = DiagramColor::parseHex(text))
        return *color;
    return std::unexpected(W::DecodeError{W::DecodeError::Kind::badColor, text});
}

QPointF toPoint(const W::Point &p) { return {p.x, p.y}; }
QRectF toRect(const W::Rect &r) { return {r.x, r.y, r.w, r.h}; }
QList<QPointF> toPoints(const QList<W::Point> &list)
{
    QList<QPointF> out;
    out.reserve(list.size());
    for (const W::Point &p : list)
        out.append(toPoint(p));
    return out;
}

RenderScene::ShapePath toPath(const W::ShapePath &path)
{
    return std::visit(
        [](const auto &p) -> RenderScene::ShapePath {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, W::RoundedRect>) {
                return RenderScene::RoundedRect{toRect(p.rect), p.radius};
            } else if constexpr (std::is_same_v<P, W::Ellipse>) {
                return RenderScene::Ellipse{toRect(p.rect)};
            } else if constexpr (std::is_same_v<P, W::Polygon>) {
                return RenderScene::Polygon{toPoints(p.points)};
            } else {
                RenderScene::Path out;
                for (const W::PathVerb &verb : p.verbs)
                    out.verbs.append(std::visit(
                        [](const auto &v) -> RenderScene::PathVerb {
                            using V = std::decay_t<decltype(v)>;
                            if constexpr (std::is_same_v<V, W::Move>)
                                return RenderScene::Move{toPoint(v.point)};
                            else if constexpr (std::is_same_v<V, W::Line>)
                                return RenderScene::Line{toPoint(v.point)};
                            else if constexpr (std::is_same_v<V, W::Quad>)
                                return RenderScene::Quad{toPoint(v.to), toPoint(v.control)};
                            else
                                return RenderScene::Close{};
                        },
                        verb));
                return out;
            }
        },
        path);
}

std::expected<RenderScene::Element, W::DecodeError> toElement(const W::Element &element)
{
    if (const auto *shape = std::get_if<W::Shape>(&element)) {
        RenderScene::Shape out{toPath(shape->path), std::nullopt, std::nullopt};
        if (shape->fill) {
            WIRE_TRY(fill, colorFrom(*shape->fill));
            out.fill = fill;
        }
        if (shape->stroke) {
            WIRE_TRY(color, colorFrom(shape->stroke->color));
            out.stroke = RenderScene::Stroke{color, shape->stroke->width, shape->stroke->dashed};
        }
        return out;
    }
    if (const auto *line = std::get_if<W::Polyline>(&element)) {
        WIRE_TRY(color, colorFrom(line->stroke.color));
        return RenderScene::Polyline{toPoints(line->points), {color, line->stroke.width, line->stroke.dashed},
                                     line->startArrow, line->endArrow};
    }
    const auto &text = std::get<W::Text>(element);
    const auto weight = RenderScene::weightFromText(text.weight);
    if (!weight)
        return std::unexpected(W::DecodeError{W::DecodeError::Kind::badWeight, text.weight});
    WIRE_TRY(color, colorFrom(text.color));
    RenderScene::Text out;
    out.string = text.string;
    out.center = toPoint(text.center);
    out.fontSize = text.fontSize;
    out.weight = *weight;
    out.color = color;
    if (text.backing) {
        WIRE_TRY(backing, colorFrom(*text.backing));
        out.backing = backing;
    }
    out.rotation = text.rotation;
    return out;
}

} // namespace

double SceneWire::q(double length) { return std::round(length * 256) / 256; }

SceneWire::SceneWire(const RenderScene &scene)
    : version(currentVersion), size{q(scene.size.width()), q(scene.size.height())},
      background(colorString(scene.background))
{
    elements.reserve(scene.elements.size());
    for (const RenderScene::Element &element : scene.elements) {
        std::visit(
            [this](const auto &e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, RenderScene::Shape>) {
                    Shape out{shapePath(e.path), std::nullopt, std::nullopt};
                    if (e.fill)
                        out.fill = colorString(*e.fill);
                    if (e.stroke)
                        out.stroke = stroke(*e.stroke);
                    elements.append(out);
                } else if constexpr (std::is_same_v<E, RenderScene::Polyline>) {
                    elements.append(Polyline{points(e.points), stroke(e.stroke), e.startArrow, e.endArrow});
                } else {
                    Text out{};
                    out.string = e.string;
                    out.center = point(e.center);
                    out.fontSize = q(e.fontSize);
                    out.weight = RenderScene::weightText(e.weight);
                    out.color = colorString(e.color);
                    if (e.backing)
                        out.backing = colorString(*e.backing);
                    out.rotation = q(e.rotation);
                    elements.append(out);
                }
            },
            element);
    }
}

std::expected<RenderScene, SceneWire::DecodeError> SceneWire::scene() const
{
    WIRE_TRY(back, colorFrom(background));
    QList<RenderScene::Element> out;
    out.reserve(elements.size());
    for (const Element &element : elements) {
        WIRE_TRY(converted, toElement(element));
        out.append(std::move(converted));
    }
    return RenderScene{QSizeF(size.w, size.h), back, std::move(out)};
}

QJsonObject SceneWire::textJson(const Text &text)
{
    QJsonObject o{{u"string"_qs, text.string},
                  {u"center"_qs, pointJson(text.center)},
                  {u"fontSize"_qs, text.fontSize},
                  {u"weight"_qs, text.weight},
                  {u"color"_qs, text.color},
                  {u"rotation"_qs, text.rotation}};
    if (text.backing)
        o.insert(u"backing"_qs, *text.backing);
    return o;
}

WireDecoded<SceneWire::Text> SceneWire::textFromJson(const QJsonObject &object, const QString &path)
{
    const WireReader r(object, path);
    WIRE_TRY(string, r.string(u"string"_qs));
    WIRE_TRY(center, pointAt(r, u"center"_qs));
    WIRE_TRY(fontSize, r.number(u"fontSize"_qs));
    WIRE_TRY(weight, r.string(u"weight"_qs));
    WIRE_TRY(color, r.string(u"color"_qs));
    WIRE_TRY(backing, r.optionalString(u"backing"_qs));
    WIRE_TRY(rotation, r.number(u"rotation"_qs));
    return Text{string, center, fontSize, weight, color, backing, rotation};
}

QJsonObject SceneWire::toJson() const
{
    QJsonArray list;
    for (const Element &element : elements)
        list.append(elementJson(element));
    return {{u"version"_qs, double(version)},
            {u"size"_qs, QJsonObject{{u"w"_qs, size.w}, {u"h"_qs, size.h}}},
            {u"background"_qs, background},
            {u"elements"_qs, list}};
}

WireDecoded<SceneWire> SceneWire::fromJson(const QJsonObject &object)
{
    const WireReader r(object, QString());
    WIRE_TRY(version, r.integer(u"version"_qs));
    if (version > currentVersion)
        return std::unexpected(WireCodingError{WireCodingError::Kind::unsupportedVersion, u"version"_qs,
                                               u"scene version "_qs + QString::number(version)
                                                   + u" is newer than "_qs + QString::number(currentVersion)});
    WIRE_TRY(so, r.object(u"size"_qs));
    const WireReader sr(so, u"size"_qs);
    WIRE_TRY(w, sr.number(u"w"_qs));
    WIRE_TRY(h, sr.number(u"h"_qs));
    WIRE_TRY(background, r.string(u"background"_qs));
    WIRE_TRY(array, r.array(u"elements"_qs));
    QList<Element> elements;
    elements.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        WIRE_TRY(eo, objectAt(array, i, u"elements"_qs));
        WIRE_TRY(element, elementFrom(eo, indexed(u"elements"_qs, i)));
        elements.append(std::move(element));
    }
    return SceneWire(version, Size{w, h}, background, std::move(elements));
}

} // namespace ZuvedovIdovev

#undef WIRE_TRY
