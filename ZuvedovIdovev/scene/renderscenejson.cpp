#include "ZuvedovIdovev/scene/renderscene.h"

#include <QtCore/QJsonArray>

namespace ZuvedovIdovev {

namespace {

using Failure = std::unexpected<QString>;
template<typename T>
using Read = std::expected<T, QString>;

QJsonArray point(const QPointF &p) { return {p.x(), p.y()}; }
QJsonArray rect(const QRectF &r) { return {point(r.topLeft()), QJsonArray{r.width(), r.height()}}; }
QJsonArray points(const QList<QPointF> &list)
{
    QJsonArray array;
    for (const QPointF &p : list)
        array.append(point(p));
    return array;
}
QJsonObject single(const QString &key, const QJsonObject &value) { return {{key, value}}; }

QJsonObject strokeJson(const RenderScene::Stroke &stroke)
{
    return {{u"color"_qs, stroke.color.toJson()}, {u"width"_qs, stroke.width}, {u"dashed"_qs, stroke.dashed}};
}

QJsonObject verbJson(const RenderScene::PathVerb &verb)
{
    return std::visit(
        [](const auto &v) -> QJsonObject {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, RenderScene::Move>)
                return single(u"move"_qs, {{u"_0"_qs, point(v.point)}});
            else if constexpr (std::is_same_v<V, RenderScene::Line>)
                return single(u"line"_qs, {{u"_0"_qs, point(v.point)}});
            else if constexpr (std::is_same_v<V, RenderScene::Quad>)
                return single(u"quad"_qs, {{u"to"_qs, point(v.to)}, {u"control"_qs, point(v.control)}});
            else
                return single(u"close"_qs, QJsonObject{});
        },
        verb);
}

QJsonObject pathJson(const RenderScene::ShapePath &path)
{
    return std::visit(
        [](const auto &p) -> QJsonObject {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, RenderScene::RoundedRect>)
                return single(u"roundedRect"_qs, {{u"_0"_qs, rect(p.rect)}, {u"radius"_qs, p.radius}});
            else if constexpr (std::is_same_v<P, RenderScene::Ellipse>)
                return single(u"ellipse"_qs, {{u"_0"_qs, rect(p.rect)}});
            else if constexpr (std::is_same_v<P, RenderScene::Polygon>)
                return single(u"polygon"_qs, {{u"_0"_qs, points(p.points)}});
            else {
                QJsonArray verbs;
                for (const auto &verb : p.verbs)
                    verbs.append(verbJson(verb));
                return single(u"path"_qs, {{u"_0"_qs, verbs}});
            }
        },
        path);
}

QJsonObject elementJson(const RenderScene::Element &element)
{
    return std::visit(
        [](const auto &e) -> QJsonObject {
            using E = std::decay_t<decltype(e)>;
            QJsonObject record;
            QString key;
            if constexpr (std::is_same_v<E, RenderScene::Shape>) {
                key = u"shape"_qs;
                record.insert(u"path"_qs, pathJson(e.path));
                if (e.fill)
                    record.insert(u"fill"_qs, e.fill->toJson());
                if (e.stroke)
                    record.insert(u"stroke"_qs, strokeJson(*e.stroke));
            } else if constexpr (std::is_same_v<E, RenderScene::Polyline>) {
                key = u"polyline"_qs;
                record = {{u"points"_qs, points(e.points)},
                          {u"stroke"_qs, strokeJson(e.stroke)},
                          {u"startArrow"_qs, e.startArrow},
                          {u"endArrow"_qs, e.endArrow}};
            } else {
                key = u"text"_qs;
                record = {{u"string"_qs, e.string},
                          {u"center"_qs, point(e.center)},
                          {u"fontSize"_qs, e.fontSize},
                          {u"weight"_qs, RenderScene::weightText(e.weight)},
                          {u"color"_qs, e.color.toJson()},
                          {u"rotation"_qs, e.rotation}};
                if (e.backing)
                    record.insert(u"backing"_qs, e.backing->toJson());
            }
            return single(key, {{u"_0"_qs, record}});
        },
        element);
}

// Reading: every failure names the coding path of the value.
Failure fail(const QString &path, const QString &what) { return Failure(path + u": " + what); }

Read<QJsonObject> object(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        return fail(path, u"expected an object"_qs);
    return value.toObject();
}

Read<double> number(const QJsonObject &o, const QString &key, const QString &path)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return fail(path + u'.' + key, u"missing or not a number"_qs);
    return v.toDouble();
}

Read<bool> flag(const QJsonObject &o, const QString &key, const QString &path)
{
    const QJsonValue v = o.value(key);
    if (!v.isBool())
        return fail(path + u'.' + key, u"missing or not a Boolean"_qs);
    return v.toBool();
}

Read<QPointF> pointFrom(const QJsonValue &value, const QString &path)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble())
        return fail(path, u"expected [x, y]"_qs);
    return QPointF(a[0].toDouble(), a[1].toDouble());
}

Read<QRectF> rectFrom(const QJsonValue &value, const QString &path)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 2)
        return fail(path, u"expected [[x, y], [width, height]]"_qs);
    const auto origin = pointFrom(a[0], path);
    const auto size = pointFrom(a[1], path);
    if (!origin)
        return Failure(origin.error());
    if (!size)
        return Failure(size.error());
    return QRectF(origin->x(), origin->y(), size->x(), size->y());
}

Read<QList<QPointF>> pointsFrom(const QJsonValue &value, const QString &path)
{
    if (!value.isArray())
        return fail(path, u"expected a list of points"_qs);
    QList<QPointF> list;
    const QJsonArray a = value.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto p = pointFrom(a[i], path + u'[' + QString::number(i) + u']');
        if (!p)
            return Failure(p.error());
        list.append(*p);
    }
    return list;
}

Read<DiagramColor> colorFrom(const QJsonValue &value, const QString &path)
{
    auto color = DiagramColor::fromJson(value);
    if (!color)
        return fail(path, color.error());
    return *color;
}

// The one case key of an enumeration object, and its values.
Read<std::pair<QString, QJsonObject>> oneCase(const QJsonValue &value, const QStringList &cases,
                                              const QString &type, const QString &path)
{
    const auto o = object(value, path);
    if (!o)
        return Failure(o.error());
    QString found;
    int count = 0;
    for (const QString &name : cases)
        if (o->contains(name)) {
            found = name;
            ++count;
        }
    if (count != 1)
        return fail(path, u"type mismatch for "_qs + type + u": Invalid number of keys found, expected one.");
    const auto values = object(o->value(found), path + u'.' + found);
    if (!values)
        return Failure(values.error());
    return std::pair{found, *values};
}

Read<RenderScene::Stroke> strokeFrom(const QJsonValue &value, const QString &path)
{
    const auto o = object(value, path);
    if (!o)
        return Failure(o.error());
    const auto color = colorFrom(o->value(u"color"_qs), path + u".color");
    const auto width = number(*o, u"width"_qs, path);
    const auto dashed = flag(*o, u"dashed"_qs, path);
    if (!color)
        return Failure(color.error());
    if (!width)
        return Failure(width.error());
    if (!dashed)
        return Failure(dashed.error());
    return RenderScene::Stroke{*color, *width, *dashed};
}

Read<RenderScene::PathVerb> verbFrom(const QJsonValue &value, const QString &path)
{
    const auto c = oneCase(value, {u"move"_qs, u"line"_qs, u"quad"_qs, u"close"_qs}, u"PathVerb"_qs, path);
    if (!c)
        return Failure(c.error());
    const QString at = path + u'.' + c->first;
    if (c->first == u"close")
        return RenderScene::PathVerb(RenderScene::Close{});
    if (c->first == u"quad") {
        const auto to = pointFrom(c->second.value(u"to"_qs), at + u".to");
        const auto control = pointFrom(c->second.value(u"control"_qs), at + u".control");
        if (!to)
            return Failure(to.error());
        if (!control)
            return Failure(control.error());
        return RenderScene::PathVerb(RenderScene::Quad{*to, *control});
    }
    const auto p = pointFrom(c->second.value(u"_0"_qs), at + u"._0");
    if (!p)
        return Failure(p.error());
    if (c->first == u"move")
        return RenderScene::PathVerb(RenderScene::Move{*p});
    return RenderScene::PathVerb(RenderScene::Line{*p});
}

Read<RenderScene::ShapePath> shapePathFrom(const QJsonValue &value, const QString &path)
{
    const auto c = oneCase(value, {u"roundedRect"_qs, u"ellipse"_qs, u"polygon"_qs, u"path"_qs}, u"ShapePath"_qs, path);
    if (!c)
        return Failure(c.error());
    const QString at = path + u'.' + c->first;
    const QJsonValue first = c->second.value(u"_0"_qs);
    if (c->first == u"roundedRect" || c->first == u"ellipse") {
        const auto r = rectFrom(first, at + u"._0");
        if (!r)
            return Failure(r.error());
        if (c->first == u"ellipse")
            return RenderScene::ShapePath(RenderScene::Ellipse{*r});
        const auto radius = number(c->second, u"radius"_qs, at);
        if (!radius)
            return Failure(radius.error());
        return RenderScene::ShapePath(RenderScene::RoundedRect{*r, *radius});
    }
    if (c->first == u"polygon") {
        const auto list = pointsFrom(first, at + u"._0");
        if (!list)
            return Failure(list.error());
        return RenderScene::ShapePath(RenderScene::Polygon{*list});
    }
    if (!first.isArray())
        return fail(at + u"._0", u"expected a list of path verbs"_qs);
    RenderScene::Path result;
    const QJsonArray verbs = first.toArray();
    for (qsizetype i = 0; i < verbs.size(); ++i) {
        const auto verb = verbFrom(verbs[i], at + u"._0[" + QString::number(i) + u']');
        if (!verb)
            return Failure(verb.error());
        result.verbs.append(*verb);
    }
    return RenderScene::ShapePath(result);
}

bool absent(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isUndefined() || v.isNull();
}

Read<RenderScene::Element> elementFrom(const QJsonValue &value, const QString &path)
{
    const auto c = oneCase(value, {u"shape"_qs, u"polyline"_qs, u"text"_qs}, u"Element"_qs, path);
    if (!c)
        return Failure(c.error());
    const QString at = path + u'.' + c->first + u"._0";
    const auto record = object(c->second.value(u"_0"_qs), at);
    if (!record)
        return Failure(record.error());
    const QJsonObject &o = *record;
    if (c->first == u"shape") {
        const auto shapePath = shapePathFrom(o.value(u"path"_qs), at + u".path");
        if (!shapePath)
            return Failure(shapePath.error());
        RenderScene::Shape shape{*shapePath, std::nullopt, std::nullopt};
        if (!absent(o, u"fill"_qs)) {
            const auto fill = colorFrom(o.value(u"fill"_qs), at + u".fill");
            if (!fill)
                return Failure(fill.error());
            shape.fill = *fill;
        }
        if (!absent(o, u"stroke"_qs)) {
            const auto stroke = strokeFrom(o.value(u"stroke"_qs), at + u".stroke");
            if (!stroke)
                return Failure(stroke.error());
            shape.stroke = *stroke;
        }
        return RenderScene::Element(shape);
    }
    if (c->first == u"polyline") {
        const auto list = pointsFrom(o.value(u"points"_qs), at + u".points");
        const auto stroke = strokeFrom(o.value(u"stroke"_qs), at + u".stroke");
        const auto start = flag(o, u"startArrow"_qs, at);
        const auto end = flag(o, u"endArrow"_qs, at);
        if (!list)
            return Failure(list.error());
        if (!stroke)
            return Failure(stroke.error());
        if (!start)
            return Failure(start.error());
        if (!end)
            return Failure(end.error());
        return RenderScene::Element(RenderScene::Polyline{*list, *stroke, *start, *end});
    }
    if (!o.value(u"string"_qs).isString())
        return fail(at + u".string", u"missing or not a string"_qs);
    const auto center = pointFrom(o.value(u"center"_qs), at + u".center");
    const auto size = number(o, u"fontSize"_qs, at);
    const auto color = colorFrom(o.value(u"color"_qs), at + u".color");
    if (!center)
        return Failure(center.error());
    if (!size)
        return Failure(size.error());
    if (!color)
        return Failure(color.error());
    if (!o.value(u"weight"_qs).isString())
        return fail(at + u".weight", u"missing or not a string"_qs);
    const auto weight = RenderScene::weightFromText(o.value(u"weight"_qs).toString());
    if (!weight)
        return fail(at + u".weight", u"data corrupted: unknown font weight"_qs);
    RenderScene::Text text{o.value(u"string"_qs).toString(), *center, *size, *weight, *color, std::nullopt, 0};
    if (!absent(o, u"backing"_qs)) {
        const auto backing = colorFrom(o.value(u"backing"_qs), at + u".backing");
        if (!backing)
            return Failure(backing.error());
        text.backing = *backing;
    }
    if (!absent(o, u"rotation"_qs)) {
        const auto rotation = number(o, u"rotation"_qs, at);
        if (!rotation)
            return Failure(rotation.error());
        text.rotation = *rotation;
    }
    return RenderScene::Element(text);
}

} // namespace

QJsonObject RenderScene::toJson() const
{
    QJsonArray list;
    for (const Element &element : elements)
        list.append(elementJson(element));
    return {{u"size"_qs, QJsonArray{size.width(), size.height()}},
            {u"background"_qs, background.toJson()},
            {u"elements"_qs, list}};
}

std::expected<RenderScene, QString> RenderScene::fromJson(const QJsonObject &o)
{
    const auto size = pointFrom(o.value(u"size"_qs), u"size"_qs);
    const auto background = colorFrom(o.value(u"background"_qs), u"background"_qs);
    if (!size)
        return Failure(size.error());
    if (!background)
        return Failure(background.error());
    if (!o.value(u"elements"_qs).isArray())
        return fail(u"elements"_qs, u"missing or not a list"_qs);
    RenderScene scene{QSizeF(size->x(), size->y()), *background, {}};
    const QJsonArray list = o.value(u"elements"_qs).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto element = elementFrom(list[i], u"elements["_qs + QString::number(i) + u']');
        if (!element)
            return Failure(element.error());
        scene.elements.append(*element);
    }
    return scene;
}

} // namespace ZuvedovIdovev
