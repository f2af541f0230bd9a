// The Gantt chart drawn from its layout: title, section bands, day ticks, then each bar's label
// and its shape coloured by status.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/ganttlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::GanttChart;
using ZuvedovIdovev::GanttLayout;
using namespace kit;

void DiagramRenderer::drawGantt(const GanttLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    const QColor red = DiagramTheme::systemRedColor(theme.prefersDark());

    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() * 0.5, 14 * s, 12.5, semibold);

    for (const auto &band : layout.sections)
        fill(painter, rectPath(band.frame), withAlpha(theme.categoricalColor(band.colorIndex), 0.1));

    for (const auto &tick : layout.ticks) {
        stroke(painter, polyline({{tick.x, tick.top}, {tick.x, tick.bottom}}), theme.hairline(), 1);
        drawText(tick.label, theme.tertiaryTextColor(), painter, tick.x, tick.bottom + 9 * s, 9, regular);
    }

    using Status = GanttChart::Status;
    for (const auto &bar : layout.bars) {
        const double w = measure(bar.label, 10.5 * t, regular).width();
        drawText(bar.label, theme.secondaryTextColor(), painter, bar.labelPoint.x() - w / 2, bar.labelPoint.y(),
                 10.5, regular);
        QColor colour;
        switch (bar.status) {
        case Status::normal: colour = withAlpha(theme.accent(), 0.55); break;
        case Status::active: colour = theme.accent(); break;
        case Status::done: colour = withAlpha(theme.ink(), 0.28); break;
        case Status::critical: colour = withAlpha(red, 0.85); break;
        }
        const QRectF &f = bar.frame;
        if (bar.isMilestone) {
            fill(painter,
                 polyline({{f.center().x(), f.top()}, {f.right(), f.center().y()}, {f.center().x(), f.bottom()},
                           {f.left(), f.center().y()}},
                          true),
                 colour);
            continue;
        }
        fill(painter, rectPath(f, 3), colour);
        if (bar.status == Status::critical)
            stroke(painter, rectPath(f.adjusted(0.75, 0.75, -0.75, -0.75), 3), red, 1.5);
    }
}

} // namespace MermaidRender
