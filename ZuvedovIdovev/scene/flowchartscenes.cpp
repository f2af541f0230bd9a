// Render scenes of the box-and-connector kinds drawn from layered layouts: flowcharts, sequence
// diagrams and state diagrams.

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/scene/renderscenedrawing.h"

#include <algorithm>

namespace ZuvedovIdovev {

using namespace SceneDrawing;

namespace {

template<typename Container>
QList<const Container *> byDepth(const QList<Container> &containers)
{
    QList<const Container *> ordered;
    for (const Container &c : containers)
        ordered.append(&c);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Container *a, const Container *b) { return a->depth < b->depth; });
    return ordered;
}

// Moves the headed end of `points` back for its head and collects the head's markers.
void headEnd(QList<QPointF> &points, bool atLast, Flowchart::Edge::Head head, const RenderTheme &theme,
             Elements &markers)
{
    const qsizetype n = points.size();
    const qsizetype tipIndex = atLast ? n - 1 : 0;
    const QPointF tip = points[tipIndex];
    const QPointF d = tip - points[atLast ? n - 2 : 1];
    const double m = std::max(std::hypot(d.x(), d.y()), 0.001);
    const QPointF u = d / m;
    const DiagramColor line = theme.ink.withAlpha(0.35);
    switch (head) {
    case Flowchart::Edge::Head::arrow:
        if (atLast)
            points[tipIndex] = tip - 3 * u;
        break;
    case Flowchart::Edge::Head::circle: {
        const double k = std::min(m / 22, 1.0);
        const QPointF c = tip - 7 * k * u;
        const QRectF dot(c - QPointF(4, 4), QSizeF(8, 8));
        markers.append(ellipse(dot, theme.canvas));
        markers.append(ellipse(dot, line));
        points[tipIndex] = tip - 11 * k * u;
        break;
    }
    case Flowchart::Edge::Head::cross: {
        const double k = std::min(m / 14, 1.0);
        const QPointF c = tip - 7 * k * u;
        const double q = 2.82842712474619;
        const QPointF a = q * QPointF(u.x() - u.y(), u.x() + u.y());
        const QPointF b = q * QPointF(u.x() + u.y(), u.y() - u.x());
        markers.append(path({moveTo(c - a), lineTo(c + a), moveTo(c - b), lineTo(c + b)}, std::nullopt,
                            stroke(line, 1.5)));
        points[tipIndex] = c;
        break;
    }
    }
}

} // namespace

RenderScene buildFlowchartScene(const FlowchartLayout &layout, const RenderTheme &theme,
                                const TextMeasure &measure)
{
    using Shape = Flowchart::NodeShape;
    using Head = Flowchart::Edge::Head;
    const double s = effectiveTextScale();
    const DiagramColor line = theme.ink.withAlpha(0.35);
    Elements elements;
    for (const auto *container : byDepth(layout.containers)) {
        const double alpha = 0.04 + 0.03 * std::min(container->depth, 3);
        elements.append(roundedRect(container->frame, 6, theme.ink.withAlpha(alpha),
                                    stroke(theme.ink.withAlpha(0.28), 1)));
        if (!container->label.isEmpty())
            elements.append(text(container->label,
                                 {container->frame.center().x(), container->frame.top() + 11 * s}, 11,
                                 Weight::semibold, theme.ink.withAlpha(0.75)));
    }
    Elements markers;
    for (const auto &edge : layout.edges) {
        if (edge.invisible)
            continue;
        QList<QPointF> points = edge.points;
        if (edge.hasArrow && points.size() >= 2)
            headEnd(points, true, edge.head, theme, markers);
        if (edge.backArrow && edge.head != Head::arrow && points.size() >= 2)
            headEnd(points, false, edge.head, theme, markers);
        elements.append(polyline(points, stroke(line, edge.thick ? 2 : 1, edge.dashed),
                                 edge.backArrow && edge.head == Head::arrow,
                                 edge.hasArrow && edge.head == Head::arrow));
    }
    elements.append(markers);
    for (const auto &edge : layout.edges) {
        if (edge.invisible || !edge.label || edge.label->isEmpty())
            continue;
        elements.append(text(*edge.label, edge.labelPoint.value_or(pointAlong(edge.points, 0.5)), 10.5,
                             Weight::regular, theme.secondaryText, theme.canvas));
    }
    const auto standardFill = theme.accent.withAlpha(0.06);
    const auto standardStroke = stroke(line, 1);
    for (const auto &node : layout.nodes) {
        const QRectF f = node.frame;
        const double w = f.width(), h = f.height();
        const double minX = f.left(), maxX = f.right(), minY = f.top(), maxY = f.bottom();
        const double midX = f.center().x(), midY = f.center().y();
        const double g = std::min(0.22 * w, 0.5 * h);
        QPointF offset(0, 0);
        bool label = true;
        switch (node.shape) {
        case Shape::rectangle: elements.append(roundedRect(f, 4, standardFill, standardStroke)); break;
        case Shape::rounded: elements.append(roundedRect(f, 8, standardFill, standardStroke)); break;
        case Shape::stadium: elements.append(roundedRect(f, h / 2, standardFill, standardStroke)); break;
        case Shape::diamond:
            elements.append(polygon({{midX, minY}, {maxX, midY}, {midX, maxY}, {minX, midY}}, standardFill,
                                    standardStroke));
            break;
        case Shape::circle: elements.append(ellipse(f, standardFill, standardStroke)); break;
        case Shape::cylinder: {
            const double e = std::min(0.14 * h, 7.0);
            const double top = minY + e, bottom = maxY - e;
            elements.append(path({moveTo({minX, top}), lineTo({minX, bottom}),
                                  quadTo({maxX, bottom}, {midX, bottom + 2 * e}), lineTo({maxX, top}),
                                  quadTo({minX, top}, {midX, top - 2 * e}), RenderScene::Close{}},
                                 standardFill, standardStroke));
            elements.append(path({moveTo({minX, top}), quadTo({maxX, top}, {midX, top + 2 * e})},
                                 std::nullopt, standardStroke));
            offset = {0, e / 2};
            break;
        }
        case Shape::hexagon:
            elements.append(polygon({{minX, midY}, {minX + g, minY}, {maxX - g, minY}, {maxX, midY},
                                     {maxX - g, maxY}, {minX + g, maxY}},
                                    standardFill, standardStroke));
            break;
        case Shape::subroutine: {
            elements.append(roundedRect(f, 4, standardFill, standardStroke));
            const double i = std::min(0.25 * w, 6.0);
            elements.append(polyline({{minX + i, minY}, {minX + i, maxY}}, standardStroke));
            elements.append(polyline({{maxX - i, minY}, {maxX - i, maxY}}, standardStroke));
            break;
        }
        case Shape::stateStart:
            elements.append(ellipse(f, theme.ink.withAlpha(0.75)));
            label = false;
            break;
        case Shape::stateEnd:
            elements.append(ellipse(insetRect(f, 1), std::nullopt, stroke(theme.ink.withAlpha(0.75), 1)));
            // A frame too small for the inner dot draws the ring alone rather than a flipped
            // rectangle.
            if (w >= 9 && h >= 9)
                elements.append(ellipse(insetRect(f, 4.5), theme.ink.withAlpha(0.75)));
            label = false;
            break;
        case Shape::doubleCircle:
            elements.append(ellipse(f, standardFill, standardStroke));
            elements.append(ellipse(insetRect(f, 4), std::nullopt, standardStroke));
            break;
        case Shape::parallelogram:
        case Shape::parallelogramAlt:
        case Shape::trapezoid:
        case Shape::trapezoidAlt:
            elements.append(polygon(DiagramLayoutEngine::nodeOutlinePolygon(node.shape, f), standardFill,
                                    standardStroke));
            break;
        case Shape::asymmetric:
            elements.append(polygon(DiagramLayoutEngine::nodeOutlinePolygon(node.shape, f), standardFill,
                                    standardStroke));
            offset = {g / 2, 0};
            break;
        }
        if (label)
            elements.append(text(node.label, QPointF(midX, midY) + offset, 12, Weight::medium, theme.ink));
    }
    return finish(elements, layout.size, theme, measure);
}

namespace {

Elements sequenceArrowHead(SequenceDiagram::Message::ArrowHead head, const QPointF &tip,
                           const QPointF &from, const DiagramColor &color)
{
    using Head = SequenceDiagram::Message::ArrowHead;
    const double theta = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    switch (head) {
    case Head::none: return {};
    case Head::filled:
    case Head::both: return {filledHead(tip, from, color)};
    case Head::cross: {
        const QPointF c = tip.x() >= from.x() ? QPointF(tip.x() - 3, tip.y()) : QPointF(tip.x() + 3, tip.y());
        return {path({moveTo(c + QPointF(-4.5, -4.5)), lineTo(c + QPointF(4.5, 4.5)),
                      moveTo(c + QPointF(-4.5, 4.5)), lineTo(c + QPointF(4.5, -4.5))},
                     std::nullopt, stroke(color, 1.6))};
    }
    case Head::open:
        return {path({moveTo(tip - 9 * QPointF(std::cos(theta - 0.5), std::sin(theta - 0.5))), lineTo(tip),
                      lineTo(tip - 9 * QPointF(std::cos(theta + 0.5), std::sin(theta + 0.5)))},
                     std::nullopt, stroke(color, 1.4))};
    }
    return {};
}

Elements sequenceKindGlyph(const QString &kind, const RenderTheme &theme, const QRectF &frame,
                           const DiagramColor &strokeColor)
{
    const double cx = frame.center().x();
    const double t = frame.top() + 2;
    const DiagramColor fill = theme.accent.withAlpha(0.1);
    const auto outline = stroke(strokeColor, 1.2);
    auto bar = [&](QPointF a, QPointF b) { return polyline({a, b}, outline); };
    if (kind == u"database")
        return {roundedRect(QRectF(cx - 11, t + 6, 22, 12), 0, fill),
                ellipse(QRectF(cx - 11, t, 22, 7), std::nullopt, outline),
                bar({cx - 11, t + 3.5}, {cx - 11, t + 21}), bar({cx + 11, t + 3.5}, {cx + 11, t + 21}),
                ellipse(QRectF(cx - 11, t + 17, 22, 7), std::nullopt, outline)};
    if (kind == u"queue")
        return {ellipse(QRectF(cx + 8, t + 4, 8, 16), std::nullopt, outline),
                bar({cx - 12, t + 4}, {cx + 12, t + 4}), bar({cx - 12, t + 20}, {cx + 12, t + 20}),
                ellipse(QRectF(cx - 16, t + 4, 8, 16), fill, outline)};
    if (kind == u"collections")
        return {roundedRect(QRectF(cx - 8, t + 2, 18, 14), 0, fill, outline),
                roundedRect(QRectF(cx - 12, t + 7, 18, 14), 0, theme.canvas, outline)};
    if (kind == u"boundary")
        return {ellipse(QRectF(cx - 8, t + 3, 18, 18), std::nullopt, outline),
                bar({cx - 14, t + 3}, {cx - 14, t + 21}), bar({cx - 14, t + 12}, {cx - 8, t + 12})};
    if (kind == u"control")
        return {ellipse(QRectF(cx - 9, t + 3, 18, 18), std::nullopt, outline),
                path({moveTo({cx - 2, t}), lineTo({cx + 3, t + 3}), lineTo({cx - 2, t + 6})}, std::nullopt,
                     outline)};
    if (kind == u"entity")
        return {ellipse(QRectF(cx - 9, t + 2, 18, 18), fill, outline),
                bar({cx - 11, t + 22}, {cx + 11, t + 22})};
    return {};
}

} // namespace

RenderScene buildSequenceScene(const SequenceLayout &layout, const RenderTheme &theme,
                               const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const DiagramColor faint = theme.ink.withAlpha(0.18);
    Elements elements;
    for (const auto &band : layout.boxBands) {
        elements.append(roundedRect(band.rect, 0, theme.paletteColor(band.colorIndex).withAlpha(0.08),
                                    stroke(theme.hairline, 1)));
        if (band.label && !band.label->isEmpty())
            elements.append(text(*band.label, {band.rect.center().x(), band.rect.top() + 9 * s}, 9,
                                 Weight::semibold, theme.tertiaryText));
    }
    for (const auto &frame : layout.frames) {
        const QRectF r = frame.rect;
        if (frame.kind == u"rect") {
            elements.append(roundedRect(r, 0, theme.accent.withAlpha(0.06)));
            continue;
        }
        elements.append(roundedRect(r, 0, std::nullopt, stroke(faint, 1)));
        const double wk = measuredWidth(measure, frame.kind, 9);
        const QRectF tab(r.left(), r.top(), wk + 14, 15 * s);
        elements.append(polygon({tab.topLeft(), tab.topRight(), {tab.right() - 5, tab.bottom()}, tab.bottomLeft()},
                                theme.hairline.withAlpha(0.14)));
        elements.append(text(frame.kind, {tab.left() + 5 + wk / 2, tab.center().y()}, 9, Weight::semibold,
                             theme.secondaryText));
        if (frame.label && !frame.label->isEmpty()) {
            const QString label = u'[' + *frame.label + u']';
            const double wl = measuredWidth(measure, label, 9);
            elements.append(text(label, {tab.right() + 6 + wl / 2, tab.center().y()}, 9, Weight::regular,
                                 theme.tertiaryText));
        }
        for (const auto &divider : frame.dividers) {
            elements.append(polyline({{r.left(), divider.y}, {r.right(), divider.y}}, stroke(faint, 1, true)));
            if (divider.label && !divider.label->isEmpty()) {
                const QString label = u'[' + *divider.label + u']';
                const double w = measuredWidth(measure, label, 9);
                elements.append(roundedRect(QRectF(r.center().x() - w / 2 - 3, divider.y - 7, w + 6, 14), 0,
                                            theme.canvas));
                elements.append(text(label, {r.center().x(), divider.y}, 9, Weight::regular, theme.tertiaryText));
            }
        }
    }
    for (const auto &head : layout.heads) {
        const double endY = head.lifelineEndY.value_or(layout.lifelineBottom);
        const QPointF bottom(head.frame.center().x(), head.frame.bottom());
        elements.append(polyline({bottom, {bottom.x(), endY}}, stroke(faint, 1, true)));
        if (head.showsDestroyCross) {
            const QPointF c(bottom.x(), endY);
            elements.append(path({moveTo(c + QPointF(-6, -6)), lineTo(c + QPointF(6, 6)),
                                  moveTo(c + QPointF(-6, 6)), lineTo(c + QPointF(6, -6))},
                                 std::nullopt, stroke(theme.ink.withAlpha(0.7), 1.6)));
        }
    }
    for (const auto &bar : layout.bars)
        elements.append(roundedRect(QRectF(bar.x - 4 + 4 * bar.depth, bar.top, 8, std::max(6.0, bar.bottom - bar.top)),
                                    2, theme.accent.withAlpha(0.14), stroke(theme.ink.withAlpha(0.35), 1)));
    for (const auto &head : layout.heads) {
        const QRectF f = head.frame;
        const double cx = f.center().x();
        if (head.isActor) {
            const double top = f.top();
            const auto figure = stroke(theme.ink.withAlpha(0.75), 1.4);
            elements.append(ellipse(QRectF(cx - 4, top, 8, 8), std::nullopt, figure));
            elements.append(path({moveTo({cx, top + 8}), lineTo({cx, top + 17}), moveTo({cx - 6, top + 11}),
                                  lineTo({cx + 6, top + 11}), moveTo({cx, top + 17}), lineTo({cx - 5, top + 24}),
                                  moveTo({cx, top + 17}), lineTo({cx + 5, top + 24})},
                                 std::nullopt, figure));
            elements.append(text(head.label, {cx, f.bottom() + 7 * s}, 10.5, Weight::medium, theme.ink));
        } else if (head.kind == u"participant") {
            elements.append(roundedRect(f, 6, theme.accent.withAlpha(0.06), stroke(theme.ink.withAlpha(0.35), 1)));
            elements.append(text(head.label, f.center(), 12, Weight::medium, theme.ink));
        } else {
            elements.append(sequenceKindGlyph(head.kind, theme, f, theme.ink.withAlpha(0.35)));
            elements.append(text(head.label, {cx, f.bottom() + 7 * s}, 10.5, Weight::medium, theme.ink));
        }
    }
    for (const auto &arrow : layout.arrows) {
        if (!arrow.number)
            continue;
        const QString n = QString::number(*arrow.number);
        const double bw = measuredWidth(measure, n, 8) + 8;
        const double x0 = arrow.toX >= arrow.fromX ? arrow.fromX + 4 : arrow.fromX - 4 - bw;
        const QRectF badge(x0, arrow.y - 17, bw, 12);
        elements.append(roundedRect(badge, 5, theme.accent.withAlpha(0.85)));
        elements.append(text(n, badge.center(), 8, Weight::semibold, theme.canvas));
    }
    const auto metrics = DiagramLayoutEngine::sequenceTextMetrics(measure);
    const DiagramColor noteColor = theme.paletteColor(2);
    for (const auto &note : layout.notes) {
        elements.append(roundedRect(note.frame, 3, noteColor.withAlpha(0.18), stroke(noteColor, 1)));
        const QList<QString> lines = DiagramLayoutEngine::labelLines(note.text);
        const double h = metrics.noteLineHeight;
        const double y0 = note.frame.center().y() - double(lines.size() - 1) * h / 2;
        for (qsizetype i = 0; i < lines.size(); ++i)
            elements.append(text(lines[i], {note.frame.center().x(), y0 + double(i) * h}, 10.5, Weight::regular,
                                 theme.ink));
    }
    const DiagramColor message = theme.ink.withAlpha(0.35);
    for (const auto &arrow : layout.arrows) {
        const double y = arrow.y;
        if (arrow.isSelfMessage) {
            elements.append(polyline({{arrow.fromX, y}, {arrow.toX, y}, {arrow.toX, y + 12}, {arrow.fromX, y + 12}},
                                     stroke(message, 1, arrow.dashed)));
            elements.append(sequenceArrowHead(arrow.head, {arrow.fromX, y + 12}, {arrow.toX, y + 12}, message));
            if (!arrow.text.isEmpty()) {
                const double w = measuredWidth(measure, arrow.text, 10.5);
                elements.append(text(arrow.text, {arrow.toX + 8 + w / 2, y + 6}, 10.5, Weight::regular,
                                     theme.secondaryText));
            }
            continue;
        }
        elements.append(polyline({{arrow.fromX, y}, {arrow.toX, y}}, stroke(message, 1, arrow.dashed)));
        elements.append(sequenceArrowHead(arrow.head, {arrow.toX, y}, {arrow.fromX, y}, message));
        if (arrow.head == SequenceDiagram::Message::ArrowHead::both)
            elements.append(filledHead({arrow.fromX, y}, {arrow.toX, y}, message));
        if (!arrow.text.isEmpty()) {
            const QList<QString> lines = DiagramLayoutEngine::labelLines(arrow.text);
            const double mx = (arrow.fromX + arrow.toX) / 2;
            const qsizetype n = lines.size();
            for (qsizetype i = 0; i < n; ++i)
                elements.append(text(lines[i], {mx, y - metrics.lineGap - metrics.lineAdvance * double(n - 1 - i)},
                                     10.5, Weight::regular, theme.secondaryText));
        }
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildStateScene(const StateLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    using Kind = StateLayout::NodeKind;
    const auto line = stroke(theme.ink.withAlpha(0.35), 1);
    Elements elements;
    for (const auto *container : byDepth(layout.containers)) {
        const QRectF f = container->frame;
        elements.append(roundedRect(f, 8, theme.ink.withAlpha(0.03), line));
        if (!container->label.isEmpty())
            elements.append(text(container->label, {f.center().x(), f.top() + container->titleHeight / 2}, 11.5,
                                 Weight::semibold, theme.ink));
        const double y = f.top() + container->titleHeight;
        elements.append(polyline({{f.left(), y}, {f.right(), y}}, stroke(theme.ink.withAlpha(0.15), 1)));
    }
    for (const auto &edge : layout.edges)
        elements.append(polyline(edge.points, line, false, true));
    for (const auto &edge : layout.edges)
        if (edge.label && !edge.label->isEmpty())
            elements.append(text(*edge.label, edge.labelAnchor.value_or(pointAlong(edge.points, 0.5)), 10.5,
                                 Weight::regular, theme.secondaryText, theme.canvas));
    for (const auto &node : layout.nodes) {
        const QRectF f = node.frame;
        switch (node.kind) {
        case Kind::simple:
            elements.append(roundedRect(f, 8, theme.accent.withAlpha(0.06), line));
            if (!node.label.isEmpty())
                elements.append(text(node.label, f.center(), 12, Weight::medium, theme.ink));
            break;
        case Kind::start: elements.append(ellipse(f, theme.ink.withAlpha(0.75))); break;
        case Kind::end: {
            elements.append(ellipse(insetRect(f, 1), std::nullopt, stroke(theme.ink.withAlpha(0.75), 1)));
            // A frame too small for the inner dot draws the ring alone rather than a flipped
            // rectangle.
            if (f.width() >= 9 && f.height() >= 9)
                elements.append(ellipse(insetRect(f, 4.5), theme.ink.withAlpha(0.75)));
            break;
        }
        case Kind::choice:
            elements.append(polygon({{f.center().x(), f.top()}, {f.right(), f.center().y()},
                                     {f.center().x(), f.bottom()}, {f.left(), f.center().y()}},
                                    theme.accent.withAlpha(0.06), line));
            break;
        case Kind::fork:
        case Kind::join: elements.append(roundedRect(f, 2, theme.ink.withAlpha(0.7))); break;
        }
    }
    return finish(elements, layout.size, theme, measure);
}

} // namespace ZuvedovIdovev
