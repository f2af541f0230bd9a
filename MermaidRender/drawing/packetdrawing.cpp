// The packet diagram drawn from its layout: tinted field boxes with their bit numbers and labels
// lying or standing as the layout chose.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/packetlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::PacketLayout;
using namespace kit;

void DiagramRenderer::drawPacketDiagram(const PacketLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double s = std::max(ZuvedovIdovev::DiagramTextScale::current(), 1.0);
    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() * 0.5, 14 * s, 12.5, semibold);

    for (const auto &segment : layout.segments) {
        const QRectF &f = segment.frame;
        const QColor c = theme.categoricalColor(segment.colorIndex);
        fill(painter, rectPath(f, 3), withAlpha(c, 0.16));
        stroke(painter, rectPath(f.adjusted(0.5, 0.5, -0.5, -0.5), 3), withAlpha(c, 0.55), 1);
        drawText(QString::number(segment.startBit), theme.tertiaryTextColor(), painter, f.left() + 9 * s,
                 f.top() + 7 * s, 7.5, regular);
        if (segment.endBit != segment.startBit)
            drawText(QString::number(segment.endBit), theme.tertiaryTextColor(), painter, f.right() - 9 * s,
                     f.top() + 7 * s, 7.5, regular);
        switch (segment.labelMode) {
        case PacketLayout::LabelMode::horizontal:
            drawText(segment.label, theme.ink(), painter, f.center().x(), f.center().y() + 3 * s, 10.5, regular);
            break;
        case PacketLayout::LabelMode::vertical:
            if (segment.label.isEmpty())
                break;
            painter.save();
            painter.translate(f.center().x(), f.center().y() + 3 * s + 2);
            painter.rotate(-90);
            drawText(segment.label, theme.ink(), painter, 0, 0, 10.5, regular);
            painter.restore();
            break;
        case PacketLayout::LabelMode::none:
            break;
        }
    }
}

} // namespace MermaidRender
