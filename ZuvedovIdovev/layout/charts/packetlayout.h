#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/packetdiagram.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed packet diagram: rows of 32 bit cells, one segment per field and row.
struct PacketLayout
{
    enum class LabelMode { horizontal, vertical, none };

    struct Segment
    {
        QString label;
        LabelMode labelMode = LabelMode::none;
        QRectF frame;
        // First and last bit of the field within this row, inclusive.
        qint64 startBit = 0;
        qint64 endBit = 0;
        // The field's position in the model, shared by all its segments.
        int colorIndex = 0;
    };

    QSizeF size;
    std::optional<QString> title;
    int bitsPerRow = 32;
    QList<Segment> segments;
};

namespace DiagramLayoutEngine {

// Bits at and beyond this one are not drawn: a field written up to bit 9e18 would otherwise ask
// for rows beyond anything a picture can hold.
inline constexpr qint64 packetDrawnBitLimit = 32 * 4096;

PacketLayout layoutPacket(const PacketDiagram &diagram, const TextMeasure &measure);

struct PacketLabelOffsets
{
    double bitNumberInset = 0;
    double bitNumberDrop = 0;
    double labelDrop = 0;
};
// Inset of the bit numbers from a segment's sides, their drop below its top, and the downward
// shift of the label.
PacketLabelOffsets packetLabelOffsets();

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
