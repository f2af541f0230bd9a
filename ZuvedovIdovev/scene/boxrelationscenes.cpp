// Render scenes of class and entity-relationship diagrams: boxes with rows and relations with
// notation at their ends.

#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/scene/renderscenedrawing.h"

namespace ZuvedovIdovev {

using namespace SceneDrawing;

namespace {

QPointF along(double theta) { return {std::cos(theta), std::sin(theta)}; }
QPointF across(double theta) { return {-std::sin(theta), std::cos(theta)}; }

Elements classRelationHead(ClassDiagram::RelationKind kind, const QPointF &e, const QPointF &r,
                           const DiagramColor &line, const DiagramColor &hollow)
{
    using Kind = ClassDiagram::RelationKind;
    const double theta = std::atan2(e.y() - r.y(), e.x() - r.x());
    const QPointF u = along(theta), n = across(theta);
    const QPointF a = e - 3 * u;
    switch (kind) {
    case Kind::inheritance:
    case Kind::realization:
        return {polygon({a, a - 11 * u + 6 * n, a - 11 * u - 6 * n}, hollow, stroke(line, 1))};
    case Kind::composition:
    case Kind::aggregation: {
        const QPointF c = a - 7 * u;
        return {polygon({a, c + 4.5 * n, a - 14 * u, c - 4.5 * n}, kind == Kind::composition ? line : hollow,
                        stroke(line, 1))};
    }
    case Kind::association:
    case Kind::dependency: return {filledHead(a, r, line)};
    case Kind::link: return {};
    }
    return {};
}

void classBoxDivider(Elements &elements, const ClassLayout::Box &box, double y, const DiagramColor &color)
{
    elements.append(polyline({{box.frame.left(), y}, {box.frame.right(), y}}, stroke(color, 1)));
}

void erCrowsFoot(Elements &elements, const RenderScene::Stroke &outline, const QPointF &e, double theta)
{
    const QPointF u = along(theta), n = across(theta);
    const QPointF q = e + 11 * u;
    elements.append(path({moveTo(q), lineTo(e + u + 5 * n), moveTo(q), lineTo(e + u), moveTo(q),
                          lineTo(e + u - 5 * n)},
                         std::nullopt, outline));
}

Elements erCardinalityMarker(ERDiagram::Cardinality card, const QPointF &e, const QPointF &t,
                             const DiagramColor &line)
{
    using Card = ERDiagram::Cardinality;
    const double theta = std::atan2(t.y() - e.y(), t.x() - e.x());
    const QPointF u = along(theta), n = across(theta);
    const auto outline = stroke(line, 1.2);
    Elements elements;
    auto bar = [&](double k) { elements.append(polyline({e + k * u + 4.5 * n, e + k * u - 4.5 * n}, outline)); };
    auto circle = [&](double k) {
        elements.append(ellipse(QRectF(e + k * u - QPointF(3, 3), QSizeF(6, 6)), std::nullopt, outline));
    };
    switch (card) {
    case Card::one: bar(6); bar(9.5); break;
    case Card::zeroOrOne: bar(11); circle(5.5); break;
    case Card::oneOrMore: erCrowsFoot(elements, outline, e, theta); bar(14); break;
    case Card::zeroOrMore: erCrowsFoot(elements, outline, e, theta); circle(15); break;
    }
    return elements;
}

QString keyCode(ERDiagram::Attribute::Key key)
{
    switch (key) {
    case ERDiagram::Attribute::Key::primary: return QStringLiteral("PK");
    case ERDiagram::Attribute::Key::foreign: return QStringLiteral("FK");
    case ERDiagram::Attribute::Key::unique: return QStringLiteral("UK");
    }
    return {};
}

} // namespace

RenderScene buildClassScene(const ClassLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    using Kind = ClassDiagram::RelationKind;
    const DiagramColor line = theme.ink.withAlpha(0.35);
    Elements elements;
    for (const auto &edge : layout.edges)
        elements.append(polyline(edge.points, stroke(line, 1, edge.kind == Kind::realization || edge.kind == Kind::dependency)));
    for (const auto &edge : layout.edges) {
        const QPointF r = edge.points.size() >= 2 ? edge.points[edge.points.size() - 2] : edge.start;
        elements.append(classRelationHead(edge.kind, edge.end, r, line, theme.canvas));
        if (edge.label && !edge.label->isEmpty())
            elements.append(text(*edge.label, edge.labelAnchor.value_or(pointAlong(edge.points, 0.5)), 10.5,
                                 Weight::regular, theme.secondaryText, theme.canvas));
    }
    for (const auto &box : layout.boxes) {
        const QRectF f = box.frame;
        elements.append(roundedRect(f, 4, theme.accent.withAlpha(0.06), stroke(line, 1)));
        elements.append(text(box.label, {f.center().x(), f.top() + box.nameHeight / 2}, 12, Weight::semibold, theme.ink));
        double y = f.top() + box.nameHeight;
        const double x = f.left() + 12;
        for (const QList<QString> *rows : {&box.attributes, &box.methods}) {
            if (rows->isEmpty())
                continue;
            classBoxDivider(elements, box, y, theme.ink.withAlpha(0.18));
            y += 5;
            for (const QString &row : *rows) {
                elements.append(text(row, {x + measuredWidth(measure, row, 10.5) / 2, y + box.rowHeight / 2}, 10.5,
                                     Weight::regular, theme.secondaryText));
                y += box.rowHeight;
            }
        }
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildERScene(const ERLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const DiagramColor line = theme.ink.withAlpha(0.35);
    Elements elements;
    for (const auto &edge : layout.edges)
        elements.append(polyline(edge.points, stroke(line, 1, !edge.identifying)));
    for (const auto &edge : layout.edges) {
        const bool routed = edge.points.size() >= 2;
        const QPointF t1 = routed ? edge.points[1] : edge.end;
        const QPointF t2 = routed ? edge.points[edge.points.size() - 2] : edge.start;
        elements.append(erCardinalityMarker(edge.fromCard, edge.start, t1, line));
        elements.append(erCardinalityMarker(edge.toCard, edge.end, t2, line));
        if (!edge.label.isEmpty())
            elements.append(text(edge.label, edge.labelAnchor.value_or(pointAlong(edge.points, 0.5)), 10.5,
                                 Weight::regular, theme.secondaryText, theme.canvas));
    }
    for (const auto &box : layout.boxes) {
        const QRectF f = box.frame;
        elements.append(roundedRect(f, 4, theme.accent.withAlpha(0.06), stroke(line, 1)));
        elements.append(text(box.name, {f.center().x(), f.top() + box.nameHeight / 2}, 12, Weight::semibold, theme.ink));
        if (box.attributes.isEmpty())
            continue;
        double y = f.top() + box.nameHeight;
        elements.append(polyline({{f.left(), y}, {f.right(), y}}, stroke(theme.ink.withAlpha(0.18), 1)));
        const double x = f.left() + 12;
        y += 5;
        for (const auto &attribute : box.attributes) {
            const double c = y + box.rowHeight / 2;
            const double typeWidth = measuredWidth(measure, attribute.type, 10.5);
            elements.append(text(attribute.type, {x + typeWidth / 2, c}, 10.5, Weight::regular, theme.secondaryText));
            elements.append(text(attribute.name,
                                 {x + typeWidth + 8 + measuredWidth(measure, attribute.name, 10.5) / 2, c}, 10.5,
                                 Weight::medium, theme.ink));
            QStringList codes;
            for (const auto key : attribute.keys)
                codes.append(keyCode(key));
            const QString joined = codes.join(u',');
            if (!joined.isEmpty())
                elements.append(text(joined, {f.right() - 10 - measuredWidth(measure, joined, 10.5) / 2, c}, 10.5,
                                     Weight::semibold, theme.secondaryText));
            y += box.rowHeight;
        }
    }
    return finish(elements, layout.size, theme, measure);
}

} // namespace ZuvedovIdovev
