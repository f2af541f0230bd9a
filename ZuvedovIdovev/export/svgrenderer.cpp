#include "ZuvedovIdovev/export/svgrenderer.h"

#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ZuvedovIdovev {

namespace {

constexpr double arrowLength = 8.5;
constexpr double arrowHalfAngle = 0.4;

QString number(double value) { return SVGRenderer::formatNumber(value); }

// One colour channel: times 255 and rounded, unclamped. A channel that is not finite has no
// integer to write and goes out as 0; one beyond 64 bits is written from the double's digits.
QString channelText(double component)
{
    const double scaled = std::round(component * 255);
    if (!std::isfinite(scaled))
        return QStringLiteral("0");
    if (const auto whole = DiagramNumbers::rounded(scaled))
        return QString::number(*whole);
    return DiagramNumbers::fixed(scaled, 0);
}

void attribute(QString &out, QLatin1StringView name, const QString &value)
{
    out += u' ';
    out += name;
    out += u"=\"";
    out += value;
    out += u'"';
}

void attribute(QString &out, QLatin1StringView name, double value)
{
    attribute(out, name, number(value));
}

void strokeAttributes(QString &out, const RenderScene::Stroke &stroke)
{
    attribute(out, QLatin1StringView("stroke"), SVGRenderer::rgbaText(stroke.color));
    attribute(out, QLatin1StringView("stroke-width"), stroke.width);
    if (stroke.dashed)
        attribute(out, QLatin1StringView("stroke-dasharray"), QStringLiteral("4 3"));
}

void paintAttributes(QString &out, const std::optional<DiagramColor> &fill,
                     const std::optional<RenderScene::Stroke> &stroke)
{
    attribute(out, QLatin1StringView("fill"), fill ? SVGRenderer::rgbaText(*fill) : QStringLiteral("none"));
    if (stroke)
        strokeAttributes(out, *stroke);
}

QString pointList(const QList<QPointF> &points)
{
    QString text;
    text.reserve(points.size() * 12);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0)
            text += u' ';
        text += number(points[i].x());
        text += u',';
        text += number(points[i].y());
    }
    return text;
}

QString pathData(const QList<RenderScene::PathVerb> &verbs)
{
    QString text;
    text.reserve(verbs.size() * 16);
    auto pair = [&](const QPointF &p) {
        text += u' ';
        text += number(p.x());
        text += u' ';
        text += number(p.y());
    };
    for (qsizetype i = 0; i < verbs.size(); ++i) {
        if (i > 0)
            text += u' ';
        std::visit(
            [&](const auto &verb) {
                using V = std::decay_t<decltype(verb)>;
                if constexpr (std::is_same_v<V, RenderScene::Move>) {
                    text += u'M';
                    pair(verb.point);
                } else if constexpr (std::is_same_v<V, RenderScene::Line>) {
                    text += u'L';
                    pair(verb.point);
                } else if constexpr (std::is_same_v<V, RenderScene::Quad>) {
                    text += u'Q';
                    pair(verb.control);
                    pair(verb.to);
                } else {
                    text += u'Z';
                }
            },
            verbs[i]);
    }
    return text;
}

void shapeElement(QString &out, const RenderScene::Shape &shape)
{
    std::visit(
        [&](const auto &path) {
            using P = std::decay_t<decltype(path)>;
            if constexpr (std::is_same_v<P, RenderScene::RoundedRect>) {
                const QRectF r = path.rect.normalized();
                out += u"<rect";
                attribute(out, QLatin1StringView("x"), r.left());
                attribute(out, QLatin1StringView("y"), r.top());
                attribute(out, QLatin1StringView("width"), r.width());
                attribute(out, QLatin1StringView("height"), r.height());
                if (path.radius > 0) {
                    attribute(out, QLatin1StringView("rx"), path.radius);
                    attribute(out, QLatin1StringView("ry"), path.radius);
                }
            } else if constexpr (std::is_same_v<P, RenderScene::Ellipse>) {
                const QRectF r = path.rect.normalized();
                out += u"<ellipse";
                attribute(out, QLatin1StringView("cx"), r.center().x());
                attribute(out, QLatin1StringView("cy"), r.center().y());
                attribute(out, QLatin1StringView("rx"), r.width() * 0.5);
                attribute(out, QLatin1StringView("ry"), r.height() * 0.5);
            } else if constexpr (std::is_same_v<P, RenderScene::Polygon>) {
                out += u"<polygon";
                attribute(out, QLatin1StringView("points"), pointList(path.points));
            } else {
                out += u"<path";
                attribute(out, QLatin1StringView("d"), pathData(path.verbs));
            }
        },
        shape.path);
    paintAttributes(out, shape.fill, shape.stroke);
    out += u"/>";
}

void arrowheadElement(QString &out, const QPointF &tip, const QPointF &from, const DiagramColor &color)
{
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    const double theta = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
    const QList<QPointF> corners{
        tip,
        tip - arrowLength * QPointF(std::cos(theta - arrowHalfAngle), std::sin(theta - arrowHalfAngle)),
        tip - arrowLength * QPointF(std::cos(theta + arrowHalfAngle), std::sin(theta + arrowHalfAngle))};
    out += u"<polygon";
    attribute(out, QLatin1StringView("points"), pointList(corners));
    attribute(out, QLatin1StringView("fill"), SVGRenderer::rgbaText(color));
    out += u"/>";
}

void polylineElement(QString &out, const RenderScene::Polyline &line)
{
    out += u"<polyline";
    attribute(out, QLatin1StringView("points"), pointList(line.points));
    attribute(out, QLatin1StringView("fill"), QStringLiteral("none"));
    strokeAttributes(out, line.stroke);
    out += u"/>\n";
    const qsizetype n = line.points.size();
    if (n < 2)
        return;
    if (line.endArrow) {
        arrowheadElement(out, line.points[n - 1], line.points[n - 2], line.stroke.color);
        out += u'\n';
    }
    if (line.startArrow) {
        arrowheadElement(out, line.points[0], line.points[1], line.stroke.color);
        out += u'\n';
    }
}

QString weightValue(RenderScene::FontWeight weight)
{
    switch (weight) {
    case RenderScene::FontWeight::medium:
        return QStringLiteral("500");
    case RenderScene::FontWeight::semibold:
        return QStringLiteral("600");
    case RenderScene::FontWeight::regular:
        break;
    }
    return QStringLiteral("400");
}

void textElement(QString &out, const RenderScene::Text &text)
{
    const double cx = text.center.x();
    const double cy = text.center.y();
    const double size = text.fontSize;
    const double pitch = size + 4;
    const QList<QStringView> lines = DiagramText::splitLines(text.string);
    const bool turned = text.rotation != 0; // NaN counts as turned
    const QString transform = turned ? QStringLiteral("rotate(") + number(text.rotation * 180 / std::numbers::pi)
                                           + u' ' + number(cx) + u' ' + number(cy) + u')'
                                     : QString();
    if (text.backing) {
        // The plate covers the longest line and every line, and turns with the text.
        qsizetype longest = 0;
        for (QStringView line : lines)
            longest = std::max(longest, DiagramText::characterCount(line));
        const double w = double(std::max<qsizetype>(longest, 1)) * size * 0.6 + 6;
        const double h = double(std::max<qsizetype>(lines.size(), 1)) * pitch + 6;
        out += u"<rect";
        attribute(out, QLatin1StringView("x"), cx - w * 0.5);
        attribute(out, QLatin1StringView("y"), cy - 0.5 * h);
        attribute(out, QLatin1StringView("width"), w);
        attribute(out, QLatin1StringView("height"), h);
        if (turned)
            attribute(out, QLatin1StringView("transform"), transform);
        attribute(out, QLatin1StringView("fill"), SVGRenderer::rgbaText(*text.backing));
        out += u"/>\n";
    }
    out += u"<text";
    attribute(out, QLatin1StringView("x"), cx);
    attribute(out, QLatin1StringView("y"), cy);
    attribute(out, QLatin1StringView("font-size"), size);
    attribute(out, QLatin1StringView("font-weight"), weightValue(text.weight));
    attribute(out, QLatin1StringView("text-anchor"), QStringLiteral("middle"));
    attribute(out, QLatin1StringView("dominant-baseline"), QStringLiteral("central"));
    if (turned)
        attribute(out, QLatin1StringView("transform"), transform);
    attribute(out, QLatin1StringView("fill"), SVGRenderer::rgbaText(text.color));
    out += u'>';
    if (lines.size() <= 1) {
        out += SVGRenderer::escapeXML(text.string);
    } else {
        // SVG folds line breaks into spaces; each line is its own row, stacked about the centre.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out += u"<tspan";
            attribute(out, QLatin1StringView("x"), cx);
            attribute(out, QLatin1StringView("dy"), i == 0 ? -double(lines.size() - 1) * 0.5 * pitch : pitch);
            out += u'>';
            out += SVGRenderer::escapeXML(lines[i]);
            out += u"</tspan>";
        }
    }
    out += u"</text>\n";
}

} // namespace

QString SVGRenderer::formatNumber(double value)
{
    const double r = std::round(value * 1000) / 1000;
    if (std::isfinite(r) && r == std::round(r)) {
        if (r == 0)
            return QStringLiteral("0");
        if (const auto whole = DiagramNumbers::rounded(r))
            return QString::number(*whole);
        return DiagramNumbers::fixed(r, 0);
    }
    QString text = DiagramNumbers::fixed(r, 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString SVGRenderer::rgbaText(const DiagramColor &color)
{
    return QStringLiteral("rgba(") + channelText(color.red) + QStringLiteral(", ") + channelText(color.green)
        + QStringLiteral(", ") + channelText(color.blue) + QStringLiteral(", ") + formatNumber(color.alpha)
        + u')';
}

QString SVGRenderer::escapeXML(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate()) {
            out += QChar(0xFFFD);
            continue;
        }
        switch (u) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            out += c;
            break;
        default:
            out += (u < 0x20 || u == 0xFFFE || u == 0xFFFF) ? QChar(0xFFFD) : c;
        }
    }
    return out;
}

QString SVGRenderer::svg(const RenderScene &scene)
{
    const QString w = formatNumber(scene.size.width());
    const QString h = formatNumber(scene.size.height());
    QString out;
    out.reserve(256 + scene.elements.size() * 160);
    out += u"<svg xmlns=\"http://www.w3.org/2000/svg\"";
    attribute(out, QLatin1StringView("width"), w);
    attribute(out, QLatin1StringView("height"), h);
    attribute(out, QLatin1StringView("viewBox"), QStringLiteral("0 0 ") + w + u' ' + h);
    out += u">\n<rect x=\"0\" y=\"0\"";
    attribute(out, QLatin1StringView("width"), w);
    attribute(out, QLatin1StringView("height"), h);
    attribute(out, QLatin1StringView("fill"), rgbaText(scene.background));
    out += u"/>\n";
    for (const RenderScene::Element &element : scene.elements) {
        std::visit(
            [&](const auto &item) {
                using E = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<E, RenderScene::Shape>) {
                    shapeElement(out, item);
                    out += u'\n';
                } else if constexpr (std::is_same_v<E, RenderScene::Polyline>) {
                    polylineElement(out, item);
                } else {
                    textElement(out, item);
                }
            },
            element);
    }
    out += u"</svg>";
    return out;
}

} // namespace ZuvedovIdovev
