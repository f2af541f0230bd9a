#pragma once

#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/scene/rendertheme.h"

#include <QtCore/QStringList>

#include <cmath>

// One line per render scene element, so that a table can pin a builder's whole output: shapes,
// texts, colours and drawing order. Colours are named by the role of a test theme whose roles
// and palette entries all differ ("ink@0.35", "p1", "canvas@0.88"); numbers use at most four
// decimals.
namespace SceneDescribe {

using namespace ZuvedovIdovev;

inline RenderTheme testTheme()
{
    return RenderTheme(DiagramColor::fromRGB(0x101010), DiagramColor::fromRGB(0x2040F0),
                       DiagramColor::fromRGB(0xFFFFFF), DiagramColor::fromRGB(0xC0C0C0),
                       DiagramColor::fromRGB(0x505050), DiagramColor::fromRGB(0x808080),
                       {DiagramColor::fromRGB(0xE04040), DiagramColor::fromRGB(0x40E040),
                        DiagramColor::fromRGB(0x4040E0, 0.5)},
                       false);
}

inline QString number(double v)
{
    if (std::abs(v) < 5e-5)
        v = 0;
    QString text = QString::number(v, 'f', 4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

inline QString point(const QPointF &p) { return number(p.x()) + u',' + number(p.y()); }
inline QString rect(const QRectF &r)
{
    return point(r.topLeft()) + u' ' + number(r.width()) + u'x' + number(r.height());
}

inline QString color(const DiagramColor &c)
{
    const RenderTheme theme = testTheme();
    const std::pair<const char *, DiagramColor> roles[] = {
        {"ink", theme.ink},         {"accent", theme.accent},   {"canvas", theme.canvas},
        {"hairline", theme.hairline}, {"secondary", theme.secondaryText}, {"tertiary", theme.tertiaryText},
        {"p0", theme.palette[0]},   {"p1", theme.palette[1]},   {"p2", theme.palette[2]}};
    for (const auto &[name, role] : roles) {
        if (role.red == c.red && role.green == c.green && role.blue == c.blue)
            return QString::fromLatin1(name) + (c.alpha == 1 ? QString() : u'@' + number(c.alpha));
    }
    return u'#' + c.hexString();
}

inline QString stroke(const RenderScene::Stroke &s)
{
    return color(s.color) + u'/' + number(s.width) + (s.dashed ? u" dashed"_qs : QString());
}

inline QString verb(const RenderScene::PathVerb &v)
{
    if (const auto *m = std::get_if<RenderScene::Move>(&v))
        return u"M "_qs + point(m->point);
    if (const auto *l = std::get_if<RenderScene::Line>(&v))
        return u"L "_qs + point(l->point);
    if (const auto *q = std::get_if<RenderScene::Quad>(&v))
        return u"Q "_qs + point(q->to) + u" c " + point(q->control);
    return u"Z"_qs;
}

inline QString element(const RenderScene::Element &e)
{
    if (const auto *shape = std::get_if<RenderScene::Shape>(&e)) {
        QString text;
        if (const auto *r = std::get_if<RenderScene::RoundedRect>(&shape->path))
            text = u"rect "_qs + rect(r->rect) + u" r" + number(r->radius);
        else if (const auto *el = std::get_if<RenderScene::Ellipse>(&shape->path))
            text = u"ellipse "_qs + rect(el->rect);
        else if (const auto *poly = std::get_if<RenderScene::Polygon>(&shape->path)) {
            QStringList points;
            for (const QPointF &p : poly->points)
                points.append(point(p));
            text = u"polygon "_qs + points.join(u' ');
        } else {
            QStringList verbs;
            for (const auto &v : std::get<RenderScene::Path>(shape->path).verbs)
                verbs.append(verb(v));
            text = u"path "_qs + verbs.join(u' ');
        }
        if (shape->fill)
            text += u" fill " + color(*shape->fill);
        if (shape->stroke)
            text += u" stroke " + stroke(*shape->stroke);
        return text;
    }
    if (const auto *line = std::get_if<RenderScene::Polyline>(&e)) {
        QStringList points;
        for (const QPointF &p : line->points)
            points.append(point(p));
        return u"line "_qs + points.join(u' ') + u' ' + stroke(line->stroke)
            + (line->startArrow ? u" <"_qs : QString()) + (line->endArrow ? u" >"_qs : QString());
    }
    const auto &t = std::get<RenderScene::Text>(e);
    QString text = u"text '"_qs + t.string + u"' " + point(t.center) + u' ' + number(t.fontSize) + u' '
        + RenderScene::weightText(t.weight) + u' ' + color(t.color);
    if (t.backing)
        text += u" on " + color(*t.backing);
    if (t.rotation != 0)
        text += u" rot " + number(t.rotation);
    return text;
}

inline QStringList describe(const RenderScene &scene)
{
    QStringList lines;
    for (const auto &e : scene.elements)
        lines.append(element(e));
    return lines;
}

} // namespace SceneDescribe
