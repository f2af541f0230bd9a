#include "ZuvedovIdovev/layout/charts/packetlayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

PacketLabelOffsets packetLabelOffsets()
{
    const double s = effectiveTextScale();
    return {9 * s, 7 * s, 3 * s};
}

PacketLayout layoutPacket(const PacketDiagram &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double cell = 19 * s;
    const double rowHeight = 38 * s;
    const double rowPitch = rowHeight + 6;
    const double top = diagram.title ? 26 * s + 14 : 14;

    PacketLayout layout;
    layout.title = diagram.title;
    qint64 largestRow = 0;
    for (qsizetype index = 0; index < diagram.fields.size(); ++index) {
        const PacketDiagram::Field &field = diagram.fields[index];
        if (field.endBit < field.startBit)
            continue;
        // Only bits from 0 up to the drawn limit are drawn, which keeps every step below in range.
        const qint64 first = std::max<qint64>(field.startBit, 0);
        const qint64 last = std::min<qint64>(field.endBit, packetDrawnBitLimit - 1);
        if (first > last)
            continue;
        const double labelWidth = measure(field.label, 10.5).width();
        for (qint64 bit = first; bit <= last;) {
            const qint64 row = bit / 32;
            const qint64 rowStart = 32 * row;
            const qint64 end = std::min(rowStart + 31, last);
            PacketLayout::Segment segment;
            segment.label = field.label;
            segment.frame = QRectF(double(bit - rowStart) * cell + 14, top + double(row) * rowPitch,
                                   double(end - bit + 1) * cell, rowHeight);
            const double width = segment.frame.width();
            if (width >= labelWidth + 6)
                segment.labelMode = PacketLayout::LabelMode::horizontal;
            else if (width >= 13 && labelWidth <= rowHeight - 11 * s)
                segment.labelMode = PacketLayout::LabelMode::vertical;
            else
                segment.labelMode = PacketLayout::LabelMode::none;
            segment.startBit = bit;
            segment.endBit = end;
            segment.colorIndex = int(index);
            layout.segments.append(segment);
            largestRow = std::max(largestRow, row);
            bit = end + 1;
        }
    }
    layout.size = {32 * cell + 28, top + double(largestRow + 1) * rowPitch - 6 + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
