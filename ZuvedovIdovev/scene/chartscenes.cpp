// Render scenes of charts, maps and lane diagrams: pie, quadrant, radar, XY and Venn charts,
// timelines, tree views, treemaps, Wardley maps, requirement, Sankey, swimlane and ZenUML
// diagrams.

#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/scene/renderscenedrawing.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <numbers>

namespace ZuvedovIdovev {

using namespace SceneDrawing;

namespace {

constexpr double quarterTurnBack = -1.5707963267948966;

// A cubic split in half, each half as one quadratic.
void cubicAsTwoQuads(QList<RenderScene::PathVerb> &verbs, const QPointF &p0, const QPointF &c1,
                     const QPointF &c2, const QPointF &p3)
{
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    verbs.append(quadTo(m, (3 * (a + d) - (p0 + m)) / 4));
    verbs.append(quadTo(p3, (3 * (e + c) - (m + p3)) / 4));
}

} // namespace

QString treemapValueText(double value)
{
    if (!std::isfinite(value))
        return {};
    const double whole = std::round(value);
    if (value == whole && std::abs(value) < 1e15)
        return QString::number(qint64(whole));
    return DiagramNumbers::fixed(value, 1);
}

RenderScene buildPieScene(const PieLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const QPointF c = layout.center;
    const double r = layout.radius;
    auto onCircle = [&](double a) { return c + r * QPointF(std::cos(a), std::sin(a)); };
    Elements elements;
    if (layout.title && !layout.title->isEmpty())
        elements.append(text(*layout.title, {c.x(), c.y() - r - 16 * s}, 12.5, Weight::semibold, theme.ink));
    for (const auto &slice : layout.slices) {
        const double a0 = slice.startAngle, a1 = slice.endAngle;
        // A sweep that is not finite has no segment count: the slice keeps its legend row only.
        const auto segments = DiagramNumbers::truncated(std::ceil(std::abs(a1 - a0) / (std::numbers::pi / 8) - 0.000001));
        if (!segments || !std::isfinite(a0) || *segments > 1'000'000)
            continue;
        const qint64 n = std::max<qint64>(*segments, 1);
        const double d = (a1 - a0) / double(n);
        QList<RenderScene::PathVerb> verbs{moveTo(c), lineTo(onCircle(a0))};
        for (qint64 t = 0; t < n; ++t) {
            const double b0 = a0 + double(t) * d, b1 = a0 + double(t + 1) * d, m = (b0 + b1) / 2;
            verbs.append(quadTo(onCircle(b1), c + (r / std::cos(d / 2)) * QPointF(std::cos(m), std::sin(m))));
        }
        verbs.append(RenderScene::Close{});
        elements.append(path(verbs, theme.paletteColor(slice.colorIndex)));
    }
    for (const auto &slice : layout.slices)
        elements.append(polyline({c, onCircle(slice.startAngle)}, stroke(theme.canvas, 2)));
    const double rowHeight = 20 * s;
    for (qsizetype k = 0; k < layout.slices.size(); ++k) {
        const auto &slice = layout.slices[k];
        const double y = layout.legendOrigin.y() + double(k) * rowHeight;
        const QRectF swatch(layout.legendOrigin.x(), y + (rowHeight - 10) / 2 - 1, 10, 10);
        elements.append(roundedRect(swatch, 2, theme.paletteColor(slice.colorIndex)));
        const auto percent = DiagramNumbers::rounded(slice.fraction * 100);
        const QString entry = percent ? slice.label + u" (" + QString::number(*percent) + u"%)" : slice.label;
        elements.append(text(entry, {swatch.right() + 6 + measuredWidth(measure, entry, 10.5) / 2, swatch.center().y()},
                             10.5, Weight::regular, theme.secondaryText));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildQuadrantScene(const QuadrantLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    for (qsizetype i = 0; i < layout.quadrantRects.size(); ++i)
        elements.append(roundedRect(layout.quadrantRects[i], 0, theme.paletteColor(i).withAlpha(0.08)));
    const QRectF p = layout.plotRect;
    const auto axis = stroke(theme.ink.withAlpha(0.28), 1);
    elements.append(roundedRect(p, 0, std::nullopt, axis));
    elements.append(polyline({{p.center().x(), p.top()}, {p.center().x(), p.bottom()}}, axis));
    elements.append(polyline({{p.left(), p.center().y()}, {p.right(), p.center().y()}}, axis));
    for (const auto &label : layout.quadrantLabels)
        elements.append(text(label.text, label.center, 10, Weight::semibold, theme.tertiaryText));
    for (const auto &label : layout.xAxisLabels)
        elements.append(text(label.text, label.center, 9.5, Weight::regular, theme.secondaryText));
    for (const auto &label : layout.yAxisLabels)
        elements.append(text(label.text, label.center, 9.5, Weight::regular, theme.secondaryText, std::nullopt,
                             quarterTurnBack));
    const double r = layout.dotRadius;
    for (const auto &point : layout.points) {
        elements.append(ellipse(QRectF(point.position.x() - r, point.position.y() - r, 2 * r, 2 * r), theme.accent));
        if (!point.label.isEmpty())
            elements.append(text(point.label,
                                 {point.labelPoint.x() + measuredWidth(measure, point.label, 10.5) / 2,
                                  point.labelPoint.y()},
                                 10.5, Weight::regular, theme.ink));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildRadarScene(const RadarLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    for (const auto &ring : layout.rings)
        elements.append(polygon(ring.points, std::nullopt, stroke(theme.ink.withAlpha(0.14), 1)));
    for (const auto &spoke : layout.spokes) {
        elements.append(polyline({layout.center, spoke.end}, stroke(theme.ink.withAlpha(0.18), 1)));
        if (!spoke.label.isEmpty())
            elements.append(text(spoke.label, spoke.labelPoint, 9.5, Weight::regular, theme.secondaryText));
    }
    for (const auto &curve : layout.curves) {
        const DiagramColor c = theme.paletteColor(curve.colorIndex);
        elements.append(polygon(curve.points, c.withAlpha(0.14), stroke(c.withAlpha(0.9), 2)));
        for (const QPointF &p : curve.points)
            elements.append(ellipse(QRectF(p.x() - 2, p.y() - 2, 4, 4), c));
    }
    for (const auto &entry : layout.legend) {
        elements.append(ellipse(QRectF(entry.swatchCenter.x() - 4, entry.swatchCenter.y() - 4, 8, 8),
                                theme.paletteColor(entry.colorIndex)));
        if (!entry.label.isEmpty())
            elements.append(text(entry.label,
                                 {entry.labelPoint.x() + measuredWidth(measure, entry.label, 10) / 2, entry.labelPoint.y()},
                                 10, Weight::regular, theme.ink));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildRequirementScene(const RequirementLayout &layout, const RenderTheme &theme,
                                  const TextMeasure &measure)
{
    Elements elements;
    for (const auto &edge : layout.edges)
        if (edge.points.size() >= 2)
            elements.append(polyline(edge.points, stroke(theme.ink.withAlpha(0.42), 1), false, true));
    const auto m = DiagramLayoutEngine::requirementLineHeights();
    for (const auto &box : layout.boxes) {
        const QRectF f = box.frame;
        const DiagramColor c = theme.paletteColor(box.colorIndex);
        const double y = f.top() + 11;
        elements.append(roundedRect(f, 6, c.withAlpha(box.isElement ? 0.1 : 0.14), stroke(c.withAlpha(0.6), 1)));
        elements.append(text(box.stereotype, {f.center().x(), y + m.stereotype / 2}, 9.5, Weight::regular,
                             theme.secondaryText));
        elements.append(text(box.name, {f.center().x(), y + m.stereotype + m.name / 2}, 12.5, Weight::semibold,
                             theme.ink));
        const double rule = y + m.stereotype + m.name + 4;
        elements.append(polyline({{f.left() + 11, rule}, {f.right() - 11, rule}}, stroke(theme.hairline, 1)));
        for (qsizetype k = 0; k < box.detailLines.size(); ++k) {
            const QString &line = box.detailLines[k];
            elements.append(text(line,
                                 {f.left() + 11 + measuredWidth(measure, line, 10.5) / 2,
                                  y + m.stereotype + m.name + 8 + m.detail / 2 + double(k) * m.detail},
                                 10.5, Weight::regular, theme.secondaryText));
        }
    }
    for (const auto &edge : layout.edges)
        if (!edge.label.isEmpty() && edge.points.size() >= 2)
            elements.append(text(edge.label, edge.labelPoint, 10.5, Weight::regular, theme.secondaryText,
                                 theme.canvas));
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildSankeyScene(const SankeyLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    for (const auto &link : layout.links) {
        const double mx = (link.sourceTop.x() + link.targetTop.x()) / 2;
        QList<RenderScene::PathVerb> verbs{moveTo(link.sourceTop)};
        cubicAsTwoQuads(verbs, link.sourceTop, {mx, link.sourceTop.y()}, {mx, link.targetTop.y()}, link.targetTop);
        verbs.append(lineTo(link.targetBottom));
        cubicAsTwoQuads(verbs, link.targetBottom, {mx, link.targetBottom.y()}, {mx, link.sourceBottom.y()},
                        link.sourceBottom);
        verbs.append(RenderScene::Close{});
        elements.append(path(verbs, theme.paletteColor(link.colorIndex).withAlpha(theme.prefersDark ? 0.34 : 0.28)));
    }
    for (const auto &node : layout.nodes) {
        const DiagramColor c = theme.paletteColor(node.colorIndex);
        elements.append(roundedRect(node.rect, 2, c.withAlpha(0.9), stroke(c, 1)));
    }
    for (const auto &node : layout.nodes)
        if (!node.label.isEmpty())
            elements.append(text(node.label, node.labelCenter, 11, Weight::regular, theme.ink, theme.canvas));
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildSwimlaneScene(const SwimlaneLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    using Shape = Flowchart::NodeShape;
    Elements elements;
    for (qsizetype i = 0; i < layout.lanes.size(); ++i) {
        const auto &lane = layout.lanes[i];
        elements.append(roundedRect(lane.band, 0, theme.paletteColor(i).withAlpha(0.07), stroke(theme.hairline, 1)));
        if (!lane.label.isEmpty())
            elements.append(text(lane.label, {lane.band.left() + 12, lane.band.center().y()}, 10, Weight::semibold,
                                 theme.secondaryText, std::nullopt, quarterTurnBack));
    }
    for (const auto &edge : layout.edges) {
        if (edge.points.size() < 2)
            continue;
        elements.append(polyline(edge.points, stroke(theme.secondaryText.withAlpha(0.75), 1.2, edge.dashed), false, true));
        if (edge.label && !edge.label->isEmpty() && edge.labelCenter)
            elements.append(text(*edge.label, *edge.labelCenter, 10.5, Weight::regular, theme.secondaryText, theme.canvas));
    }
    const auto fill = theme.accent.withAlpha(0.1);
    const auto outline = stroke(theme.ink.withAlpha(0.75), 1.2);
    for (const auto &node : layout.nodes) {
        const QRectF f = node.frame;
        switch (node.shape) {
        case Shape::rounded: elements.append(roundedRect(f, 8, fill, outline)); break;
        case Shape::stadium: elements.append(roundedRect(f, f.height() / 2, fill, outline)); break;
        case Shape::diamond:
            elements.append(polygon({{f.center().x(), f.top()}, {f.right(), f.center().y()}, {f.center().x(), f.bottom()},
                                     {f.left(), f.center().y()}},
                                    fill, outline));
            break;
        case Shape::circle: elements.append(ellipse(f, fill, outline)); break;
        default: elements.append(roundedRect(f, 3, fill, outline)); break;
        }
        elements.append(text(node.label, f.center(), 12, Weight::regular, theme.ink));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildZenUMLScene(const ZenUMLLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    for (const auto &participant : layout.participants)
        elements.append(polyline({{participant.centerX, participant.lifelineTop},
                                  {participant.centerX, participant.lifelineBottom}},
                                 stroke(theme.hairline, 1, true)));
    const auto message = stroke(theme.ink.withAlpha(0.55), 1.3);
    for (const auto &arrow : layout.arrows) {
        if (arrow.isSelf) {
            elements.append(polyline({{arrow.fromX, arrow.y}, {arrow.toX, arrow.y}, {arrow.toX, arrow.y + arrow.selfHeight},
                                      {arrow.fromX, arrow.y + arrow.selfHeight}},
                                     message, false, true));
            if (!arrow.label.isEmpty())
                elements.append(text(arrow.label,
                                     {arrow.toX + 6 + measuredWidth(measure, arrow.label, 10) / 2,
                                      arrow.y + arrow.selfHeight / 2},
                                     10, Weight::regular, theme.secondaryText));
            continue;
        }
        elements.append(polyline({{arrow.fromX, arrow.y}, {arrow.toX, arrow.y}}, message, false, true));
        if (!arrow.label.isEmpty())
            elements.append(text(arrow.label, {(arrow.fromX + arrow.toX) / 2, arrow.y - 9 * s}, 10.5, Weight::regular,
                                 theme.secondaryText, theme.canvas));
    }
    const auto metrics = DiagramLayoutEngine::zenUMLMetrics();
    for (const auto &participant : layout.participants) {
        const QRectF f = participant.frame;
        const DiagramColor p = theme.paletteColor(participant.colorIndex);
        elements.append(roundedRect(f, 6, p.withAlpha(0.14), stroke(p.withAlpha(0.6), 1)));
        if (participant.stereotype) {
            elements.append(text(*participant.stereotype, {f.center().x(), f.top() + metrics.first}, 8.5,
                                 Weight::regular, theme.tertiaryText));
            elements.append(text(participant.name, {f.center().x(), f.top() + metrics.second}, 12, Weight::medium,
                                 theme.ink));
        } else {
            elements.append(text(participant.name, f.center(), 12, Weight::medium, theme.ink));
        }
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildTimelineScene(const TimelineLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    appendSectionBands(elements, layout.sections, theme, measure);
    if (layout.spineBottom > layout.spineTop)
        elements.append(polyline({{layout.spineX, layout.spineTop}, {layout.spineX, layout.spineBottom}},
                                 stroke(theme.ink.withAlpha(0.25), 2)));
    for (const auto &period : layout.periods) {
        if (!period.events.isEmpty())
            elements.append(polyline({period.dot, {period.events.first().frame.left(), period.dot.y()}},
                                     stroke(theme.ink.withAlpha(0.18), 1)));
        elements.append(ellipse(QRectF(period.dot.x() - 4, period.dot.y() - 4, 8, 8), theme.accent));
        // Wrapped texts are drawn line by line, each line aligned as the whole text would be.
        const QList<QString> labelLines = period.labelLines.isEmpty() ? QList<QString>{period.label}
                                                                      : period.labelLines;
        for (qsizetype k = 0; k < labelLines.size(); ++k)
            if (!labelLines[k].isEmpty())
                elements.append(text(labelLines[k],
                                     {period.labelPoint.x() - measuredWidth(measure, labelLines[k], 10.5) / 2,
                                      period.labelPoint.y() + double(k) * layout.linePitch},
                                     10.5, Weight::semibold, theme.secondaryText));
        for (const auto &event : period.events) {
            const DiagramColor e = theme.paletteColor(event.colorIndex);
            elements.append(roundedRect(event.frame, 5, e.withAlpha(0.16)));
            elements.append(roundedRect(insetRect(event.frame, 0.5), 5, std::nullopt, stroke(e.withAlpha(0.45), 1)));
            const QList<QString> lines = event.lines.isEmpty() ? QList<QString>{event.text} : event.lines;
            const double first = event.frame.center().y() - double(lines.size() - 1) * layout.linePitch / 2;
            for (qsizetype k = 0; k < lines.size(); ++k)
                if (!lines[k].isEmpty())
                    elements.append(text(lines[k],
                                         {event.frame.left() + 10 + measuredWidth(measure, lines[k], 10.5) / 2,
                                          first + double(k) * layout.linePitch},
                                         10.5, Weight::regular, theme.ink));
        }
    }
    return finish(elements, layout.size, theme, measure);
}

namespace {
Elements treeViewGlyph(const TreeViewLayout::Row &row, const RenderTheme &theme)
{
    const QRectF g = row.glyphFrame;
    if (row.isDirectory) {
        const auto outline = stroke(theme.accent, 1);
        const auto fill = theme.accent.withAlpha(0.28);
        return {roundedRect(QRectF(g.left(), g.top() + 1, g.width() * 0.45, 3), 1, fill, outline),
                roundedRect(QRectF(g.left(), g.top() + 3, g.width(), g.height() - 4), 2, fill, outline)};
    }
    const auto outline = stroke(theme.secondaryText, 1);
    return {path({moveTo({g.left() + 1, g.top()}), lineTo({g.right() - 4, g.top()}), lineTo({g.right() - 1, g.top() + 4}),
                  lineTo({g.right() - 1, g.bottom()}), lineTo({g.left() + 1, g.bottom()}), RenderScene::Close{}},
                 theme.canvas, outline),
            path({moveTo({g.right() - 4, g.top()}), lineTo({g.right() - 4, g.top() + 4}), lineTo({g.right() - 1, g.top() + 4})},
                 std::nullopt, outline)};
}
} // namespace

RenderScene buildTreeViewScene(const TreeViewLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    for (const auto &connector : layout.connectors)
        if (connector.size() >= 2)
            elements.append(polyline(connector, stroke(theme.hairline, 1)));
    for (const auto &row : layout.rows) {
        elements.append(treeViewGlyph(row, theme));
        elements.append(text(row.label, {row.textOrigin.x() + measuredWidth(measure, row.label, 12) / 2, row.textOrigin.y()},
                             12, row.isDirectory ? Weight::semibold : Weight::regular, theme.ink));
        if (row.description && row.descriptionOrigin)
            elements.append(text(*row.description,
                                 {row.descriptionOrigin->x() + measuredWidth(measure, *row.description, 10.5) / 2,
                                  row.descriptionOrigin->y()},
                                 10.5, Weight::regular, theme.tertiaryText));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildTreemapScene(const TreemapLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const auto m = DiagramLayoutEngine::treemapMetrics();
    Elements elements;
    for (const auto &cell : layout.cells) {
        const QRectF f = cell.frame;
        const DiagramColor c = theme.paletteColor(cell.colorIndex);
        if (cell.isLeaf) {
            elements.append(roundedRect(insetRect(f, 0.5), 0, c.withAlpha(0.3), stroke(c.withAlpha(0.6), 1)));
            if (f.width() > 40 && f.height() > m.headerDrop
                && measuredWidth(measure, cell.label, 10) <= f.width() - 8) {
                elements.append(text(cell.label, {f.center().x(), f.center().y() - m.labelInset}, 10, Weight::regular,
                                     theme.ink));
                elements.append(text(treemapValueText(cell.value), {f.center().x(), f.center().y() + m.labelDrop}, 9,
                                     Weight::regular, theme.secondaryText));
            }
            continue;
        }
        elements.append(roundedRect(f, 0, std::nullopt, stroke(c.withAlpha(0.7), cell.depth == 1 ? 1.5 : 1)));
        const double lw = measuredWidth(measure, cell.label, 9.5);
        if (f.height() > m.headerMinimumHeight && f.width() > 40 && lw <= f.width() - 12)
            elements.append(text(cell.label, {f.left() + 6 + lw / 2, f.top() + m.valueDrop}, 9.5, Weight::semibold,
                                 theme.secondaryText));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildVennScene(const VennLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    auto disc = [](const VennLayout::Circle &circle) {
        return QRectF(circle.center.x() - circle.radius, circle.center.y() - circle.radius, 2 * circle.radius,
                      2 * circle.radius);
    };
    for (const auto &circle : layout.circles)
        elements.append(ellipse(disc(circle), theme.paletteColor(circle.colorIndex).withAlpha(0.26)));
    for (const auto &circle : layout.circles)
        elements.append(ellipse(disc(circle), std::nullopt, stroke(theme.paletteColor(circle.colorIndex), 1.5)));
    const DiagramColor plate = theme.canvas.withAlpha(0.88);
    for (const auto &circle : layout.circles)
        if (circle.label && !circle.label->isEmpty())
            elements.append(text(*circle.label, circle.labelCenter, 10.5, Weight::semibold, theme.ink, plate));
    for (const auto &region : layout.regionLabels)
        elements.append(text(region.text, region.center, 10.5, Weight::regular, theme.secondaryText, plate));
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildXYChartScene(const XYChartLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const QRectF p = layout.plotRect;
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    for (const auto &label : layout.yLabels) {
        elements.append(polyline({{p.left(), label.center.y()}, {p.right(), label.center.y()}}, stroke(theme.hairline, 1)));
        if (!label.text.isEmpty())
            elements.append(text(label.text, {label.center.x() - measuredWidth(measure, label.text, 9) / 2, label.center.y()},
                                 9, Weight::regular, theme.tertiaryText));
    }
    elements.append(polyline({p.topLeft(), p.bottomLeft(), p.bottomRight()}, stroke(theme.ink.withAlpha(0.35), 1)));
    for (const auto &bar : layout.bars)
        elements.append(roundedRect(bar.frame, 2, theme.paletteColor(bar.colorIndex).withAlpha(0.75)));
    for (const auto &line : layout.lines) {
        const DiagramColor l = theme.paletteColor(line.colorIndex);
        if (line.points.size() >= 2)
            elements.append(polyline(line.points, stroke(l, 2)));
        for (const QPointF &point : line.points)
            elements.append(ellipse(QRectF(point.x() - 2.5, point.y() - 2.5, 5, 5), l));
    }
    for (const auto &label : layout.xLabels)
        if (!label.text.isEmpty())
            elements.append(text(label.text, label.center, 9, Weight::regular, theme.secondaryText));
    if (layout.xAxisTitle && !layout.xAxisTitle->text.isEmpty())
        elements.append(text(layout.xAxisTitle->text, layout.xAxisTitle->center, 9.5, Weight::medium, theme.secondaryText));
    if (layout.yAxisTitle && !layout.yAxisTitle->text.isEmpty())
        elements.append(text(layout.yAxisTitle->text, layout.yAxisTitle->center, 9.5, Weight::medium, theme.secondaryText,
                             std::nullopt, quarterTurnBack));
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildWardleyScene(const WardleyLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const QRectF p = layout.plotFrame;
    Elements elements;
    if (layout.title)
        elements.append(text(*layout.title, {layout.size.width() / 2, 16 * s}, 13, Weight::semibold, theme.ink));
    elements.append(roundedRect(p, 0, std::nullopt, stroke(theme.hairline, 1)));
    if (layout.bands.size() >= 2)
        for (qsizetype i = 1; i < layout.bands.size(); ++i)
            elements.append(polyline({{layout.bands[i].first, p.top()}, {layout.bands[i].first, p.bottom()}},
                                     stroke(theme.hairline, 1, true)));
    for (const auto &[x, name] : layout.bands)
        elements.append(text(name, {x + 4 + measuredWidth(measure, name, 9) / 2, p.bottom() + 10 * s}, 9, Weight::regular,
                             theme.tertiaryText));
    elements.append(text(u"Value Chain"_qs, {p.left() - 12, p.center().y()}, 9, Weight::regular, theme.tertiaryText,
                         std::nullopt, quarterTurnBack));
    for (const auto &link : layout.links)
        elements.append(polyline({link.from, link.to}, link.isFlow ? stroke(theme.accent, 2)
                                                                   : stroke(theme.secondaryText.withAlpha(0.55), 1)));
    for (const auto &evolve : layout.evolves) {
        elements.append(polyline({evolve.from, evolve.to}, stroke(theme.accent, 1.4, true), false, true));
        elements.append(ellipse(QRectF(evolve.to.x() - 4, evolve.to.y() - 4, 8, 8), theme.canvas, stroke(theme.accent, 1)));
    }
    for (const auto &node : layout.nodes) {
        const QPointF c = node.center;
        const QRectF marker(c.x() - 5, c.y() - 5, 10, 10);
        elements.append(node.isAnchor ? ellipse(marker, theme.canvas, stroke(theme.ink, 1.4)) : ellipse(marker, theme.accent));
        if (node.inertia)
            elements.append(polyline({{c.x() + 9, c.y() - 7}, {c.x() + 9, c.y() + 7}}, stroke(theme.ink, 3)));
        const QString label = node.decorator ? node.name + u" (" + *node.decorator + u')' : node.name;
        const QRectF f = node.labelFrame;
        elements.append(roundedRect(QRectF(f.left() - 2, f.top() - 1, f.width() + 4, f.height() + 2), 0,
                                    theme.canvas.withAlpha(0.88)));
        elements.append(text(label, {f.left() + measuredWidth(measure, label, 10.5) / 2, f.center().y()}, 10.5,
                             node.isAnchor ? Weight::semibold : Weight::regular, theme.ink));
    }
    for (const auto &note : layout.notes)
        elements.append(text(note.text, note.center, 9, Weight::regular, theme.tertiaryText, theme.canvas.withAlpha(0.88)));
    return finish(elements, layout.size, theme, measure);
}

} // namespace ZuvedovIdovev
