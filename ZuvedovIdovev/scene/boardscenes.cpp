// Render scenes of boxed diagrams: architecture, block and C4 diagrams, Cynefin frameworks,
// event models, kanban boards, packet diagrams and fishbones.

#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/scene/renderscenedrawing.h"

namespace ZuvedovIdovev {

using namespace SceneDrawing;

namespace {

// The arrowhead at the end of a polyline, filled in ink.
RenderScene::Shape endHead(const QList<QPointF> &points, const RenderTheme &theme)
{
    return filledHead(points.last(), points[points.size() - 2], theme.ink.withAlpha(1));
}

} // namespace

RenderScene buildArchitectureScene(const ArchitectureLayout &layout, const RenderTheme &theme,
                                   const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const bool dark = theme.prefersDark;
    Elements elements;
    for (const auto &group : layout.groups) {
        const DiagramColor p = theme.paletteColor(group.colorIndex);
        elements.append(roundedRect(group.frame, 8, p.withAlpha(dark ? 0.12 : 0.08), stroke(p.withAlpha(0.55), 1)));
        if (group.label.isEmpty())
            continue;
        double x = group.titleOrigin.x();
        const double y = group.titleOrigin.y();
        if (!group.icon.isEmpty()) {
            const double w = measuredWidth(measure, group.icon, 9);
            elements.append(text(group.icon, {x + w / 2, y}, 9, Weight::regular, theme.tertiaryText));
            x += w + 6;
        }
        elements.append(text(group.label, {x + measuredWidth(measure, group.label, 11) / 2, y}, 11, Weight::semibold,
                             theme.ink));
    }
    for (const auto &edge : layout.edges) {
        if (edge.points.isEmpty())
            continue;
        elements.append(polyline(edge.points, stroke(theme.ink.withAlpha(0.45), 1.25)));
        if (edge.arrow && edge.points.size() >= 2)
            elements.append(endHead(edge.points, theme));
    }
    for (const auto &service : layout.services) {
        const QRectF f = service.frame;
        if (service.isJunction) {
            elements.append(ellipse(f, theme.canvas));
            elements.append(ellipse(insetRect(f, 0.75), std::nullopt, stroke(theme.ink.withAlpha(0.55), 1.25)));
            elements.append(ellipse(f.adjusted(0.32 * f.width(), 0.32 * f.height(), -0.32 * f.width(),
                                               -0.32 * f.height()),
                                    theme.ink.withAlpha(0.55)));
            continue;
        }
        const DiagramColor p = theme.paletteColor(service.colorIndex);
        elements.append(roundedRect(f, 6, p.withAlpha(dark ? 0.22 : 0.14), stroke(p.withAlpha(0.65), 1)));
        if (!service.icon.isEmpty()) {
            elements.append(text(service.label, {f.center().x(), f.center().y() - 5 * s}, 11.5, Weight::medium, theme.ink));
            elements.append(text(service.icon, {f.center().x(), f.bottom() - 9 * s}, 8.5, Weight::regular,
                                 theme.tertiaryText));
        } else {
            elements.append(text(service.label, f.center(), 11.5, Weight::medium, theme.ink));
        }
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildBlockScene(const BlockLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    using Shape = BlockDiagram::Shape;
    Elements elements;
    for (const auto &node : layout.nodes) {
        if (node.shape == Shape::space)
            continue;
        const DiagramColor p = theme.paletteColor(node.colorIndex);
        const DiagramColor fill = p.withAlpha(theme.prefersDark ? 0.22 : 0.13);
        const auto outline = stroke(p.withAlpha(0.6), 1);
        const QRectF f = node.frame;
        switch (node.shape) {
        case Shape::rectangle: elements.append(roundedRect(f, 6, fill, outline)); break;
        case Shape::rounded: elements.append(roundedRect(f, std::min(16.0, f.height() / 2), fill, outline)); break;
        case Shape::circle: {
            const double d = std::min(f.width(), f.height());
            const QRectF square(f.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
            elements.append(ellipse(square, fill));
            elements.append(ellipse(insetRect(square, 0.5), std::nullopt, outline));
            break;
        }
        case Shape::space: break;
        }
        elements.append(text(node.label, f.center(), 12, Weight::medium, theme.ink));
    }
    for (const auto &edge : layout.edges) {
        if (edge.points.size() < 2)
            continue;
        elements.append(polyline(edge.points, stroke(theme.ink.withAlpha(0.55), 1.5)));
        elements.append(endHead(edge.points, theme));
    }
    for (const auto &edge : layout.edges)
        if (edge.label && !edge.label->isEmpty() && edge.points.size() >= 2)
            elements.append(text(*edge.label, pointAlong(edge.points, 0.5), 10.5, Weight::regular, theme.secondaryText,
                                 theme.canvas));
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildC4Scene(const C4Layout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    Elements elements;
    if (layout.title && !layout.title->isEmpty())
        elements.append(text(*layout.title, {layout.size.width() / 2, 14 * s}, 12.5, Weight::semibold, theme.ink));
    for (const auto &edge : layout.edges) {
        if (edge.points.size() < 2)
            continue;
        elements.append(polyline(edge.points, stroke(theme.ink.withAlpha(0.5), 1)));
        elements.append(endHead(edge.points, theme));
    }
    for (const auto &box : layout.boxes) {
        const QRectF f = box.frame;
        const DiagramColor p = theme.paletteColor(box.colorIndex);
        if (box.external)
            elements.append(roundedRect(f, 6, p.withAlpha(0.06), stroke(p.withAlpha(0.45), 1, true)));
        else
            elements.append(roundedRect(f, 6, p.withAlpha(0.14), stroke(p.withAlpha(0.65), 1)));
        if (box.isPerson)
            elements.append(ellipse(QRectF(f.center().x() - 7, f.top() - 8, 14, 14), p.withAlpha(0.85)));
        const auto heights = DiagramLayoutEngine::c4LineHeights();
        elements.append(text(box.stereotype, {f.center().x(), f.top() + 10 + heights.stereotype / 2}, 9.5,
                             Weight::regular, theme.secondaryText));
        double y = f.top() + 10 + heights.stereotype + 3;
        for (const QString &line : box.titleLines) {
            elements.append(text(line, {f.center().x(), y + heights.title / 2}, 12, Weight::semibold, theme.ink));
            y += heights.title;
        }
        y += 4;
        for (const QString &line : box.detailLines) {
            elements.append(text(line, {f.center().x(), y + heights.detail / 2}, 10, Weight::regular, theme.secondaryText));
            y += heights.detail;
        }
    }
    for (const auto &edge : layout.edges)
        if (edge.label && !edge.label->isEmpty())
            elements.append(text(*edge.label, edge.labelPoint, 10.5, Weight::regular, theme.secondaryText, theme.canvas));
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildCynefinScene(const CynefinLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    Elements elements;
    if (layout.title)
        elements.append(text(*layout.title, {layout.size.width() / 2, 16 * s}, 13, Weight::semibold, theme.ink));
    for (const auto &quadrant : layout.quadrants) {
        const QRectF f = quadrant.frame;
        elements.append(roundedRect(f, 0, theme.paletteColor(quadrant.colorIndex).withAlpha(0.14),
                                    stroke(theme.hairline, 1)));
        elements.append(text(quadrant.name, {f.center().x(), f.top() + 18 * s}, 12, Weight::semibold, theme.ink));
        elements.append(text(quadrant.heuristic, {f.center().x(), f.top() + 34 * s}, 9, Weight::regular,
                             theme.tertiaryText));
        for (const auto &item : quadrant.items)
            elements.append(text(item.text, item.center, 10.5, Weight::regular, theme.secondaryText));
    }
    if (layout.center) {
        const QRectF f = layout.center->frame;
        elements.append(ellipse(f, theme.canvas, stroke(theme.ink.withAlpha(0.5), 1.2)));
        elements.append(text(layout.center->name, {f.center().x(), f.center().y() - 10 * s}, 11, Weight::semibold,
                             theme.ink));
        elements.append(text(layout.center->heuristic, {f.center().x(), f.center().y() + 5 * s}, 8.5, Weight::regular,
                             theme.tertiaryText));
        for (const auto &item : layout.center->items)
            elements.append(text(item.text, item.center, 8.5, Weight::regular, theme.secondaryText));
    }
    for (const auto &transition : layout.transitions) {
        elements.append(polyline({transition.from, transition.to}, stroke(theme.accent, 1.4), false, true));
        if (transition.label)
            elements.append(text(*transition.label, transition.labelCenter, 10.5, Weight::regular, theme.secondaryText,
                                 theme.canvas.withAlpha(0.88)));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildEventModelingScene(const EventModelingLayout &layout, const RenderTheme &theme,
                                    const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    Elements elements;
    for (qsizetype i = 0; i < layout.lanes.size(); ++i) {
        const auto &lane = layout.lanes[i];
        elements.append(roundedRect(lane.band, 0,
                                    i % 2 == 1 ? std::optional(theme.hairline.withAlpha(0.05)) : std::nullopt,
                                    stroke(theme.hairline, 1)));
        elements.append(text(lane.name,
                             {lane.band.left() + 6 + measuredWidth(measure, lane.name, 9) / 2, lane.band.top() + 10 * s},
                             9, Weight::semibold, theme.tertiaryText));
    }
    for (const auto &connector : layout.connectors)
        if (connector.size() > 1)
            elements.append(polyline(connector, stroke(theme.secondaryText.withAlpha(0.6), 1.2), false, true));
    for (const auto &frame : layout.frames) {
        const DiagramColor p = theme.paletteColor(frame.colorIndex);
        elements.append(roundedRect(frame.frame, 4, p.withAlpha(0.22), stroke(p, 1.2)));
        elements.append(text(frame.entity, frame.frame.center(), 10.5, Weight::regular, theme.ink));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildKanbanScene(const KanbanLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    Elements elements;
    for (const auto &column : layout.columns) {
        elements.append(roundedRect(column.headerFrame, 6, theme.paletteColor(column.colorIndex).withAlpha(0.22)));
        if (!column.title.isEmpty())
            elements.append(text(column.title, column.headerFrame.center() + QPointF(0, 1), 11.5, Weight::semibold,
                                 theme.ink));
    }
    const double lineHeight = 15 * s;
    for (const auto &card : layout.cards) {
        const QRectF f = card.frame;
        elements.append(roundedRect(f, 6, theme.ink.withAlpha(0.05)));
        elements.append(roundedRect(QRectF(f.left(), f.top() + 4, 3, f.height() - 8), 0,
                                    theme.paletteColor(card.colorIndex).withAlpha(0.85)));
        for (qsizetype k = 0; k < card.lines.size(); ++k) {
            const QString &line = card.lines[k];
            if (line.isEmpty())
                continue;
            const double y = f.top() + 9 + (lineHeight - 1) / 2 + double(k) * lineHeight;
            elements.append(text(line, {f.left() + 12 + measuredWidth(measure, line, 11) / 2, y}, 11, Weight::regular,
                                 theme.ink));
        }
        if (card.ticket && !card.ticket->isEmpty())
            elements.append(text(*card.ticket,
                                 {f.left() + 12 + measuredWidth(measure, *card.ticket, 8.5) / 2,
                                  f.bottom() - 9 - (14 * s - 14) / 2},
                                 8.5, Weight::medium, theme.tertiaryText));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildPacketScene(const PacketLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    using Mode = PacketLayout::LabelMode;
    const double s = effectiveTextScale();
    const auto m = DiagramLayoutEngine::packetLabelOffsets();
    Elements elements;
    if (layout.title && !layout.title->isEmpty())
        elements.append(text(*layout.title, {layout.size.width() / 2, 14 * s}, 12.5, Weight::semibold, theme.ink));
    for (const auto &segment : layout.segments) {
        const QRectF f = segment.frame;
        const DiagramColor c = theme.paletteColor(segment.colorIndex);
        elements.append(roundedRect(f, 3, c.withAlpha(0.16)));
        elements.append(roundedRect(insetRect(f, 0.5), 3, std::nullopt, stroke(c.withAlpha(0.55), 1)));
        elements.append(text(QString::number(segment.startBit), {f.left() + m.bitNumberInset, f.top() + m.bitNumberDrop},
                             7.5, Weight::regular, theme.tertiaryText));
        if (segment.endBit != segment.startBit)
            elements.append(text(QString::number(segment.endBit), {f.right() - m.bitNumberInset, f.top() + m.bitNumberDrop},
                                 7.5, Weight::regular, theme.tertiaryText));
        if (segment.label.isEmpty())
            continue;
        if (segment.labelMode == Mode::horizontal)
            elements.append(text(segment.label, {f.center().x(), f.center().y() + m.labelDrop}, 10.5, Weight::regular,
                                 theme.ink));
        else if (segment.labelMode == Mode::vertical)
            elements.append(text(segment.label, {f.center().x(), f.center().y() + m.labelDrop + 2}, 10.5,
                                 Weight::regular, theme.ink, std::nullopt, -1.5707963267948966));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildIshikawaScene(const IshikawaLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    elements.append(polyline({layout.spineStart, layout.spineEnd}, stroke(theme.ink, 2), false, true));
    elements.append(roundedRect(layout.headFrame, 6, theme.accent.withAlpha(0.16), stroke(theme.accent, 1.4)));
    elements.append(text(layout.problem, layout.headFrame.center(), 12, Weight::semibold, theme.ink));
    const DiagramColor plate = theme.canvas.withAlpha(0.88);
    for (const auto &rib : layout.ribs) {
        elements.append(polyline({rib.from, rib.to}, stroke(theme.paletteColor(rib.colorIndex), 1.6)));
        elements.append(text(rib.label, rib.labelCenter, 10.5, Weight::semibold, theme.ink, plate));
        for (const auto &twig : rib.twigs) {
            elements.append(polyline({twig.from, twig.to}, stroke(theme.hairline, 1)));
            elements.append(text(twig.label, twig.labelCenter, 10.5, Weight::regular, theme.secondaryText, plate));
        }
    }
    return finish(elements, layout.size, theme, measure);
}

} // namespace ZuvedovIdovev
