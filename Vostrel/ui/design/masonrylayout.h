#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

namespace Vostrel {

// How many lines a masonry makes, and per item how many lines it spans: a fixed count, or as
// many lines as fit when each is at least (`min`) or at most (`max`) a length.
struct MasonryLines
{
    enum class Kind { fixed, adaptiveMin, adaptiveMax };
    Kind kind = Kind::fixed;
    qreal value = 1;

    static MasonryLines fixed(int count) { return {Kind::fixed, qreal(count)}; }
    static MasonryLines adaptiveMin(qreal length) { return {Kind::adaptiveMin, length}; }
    static MasonryLines adaptiveMax(qreal length) { return {Kind::adaptiveMax, length}; }
};

// Places items of unequal size in lines (columns of a vertical masonry, rows of a horizontal
// one): in order, wrapping when a run passes the end, or each where its lines end least deep.
// One pass over the items; no state survives between passes.
class MasonryLayout
{
public:
    enum class Axis { horizontal, vertical };
    enum class PlacementMode { fill, order };

    struct Result
    {
        int lineCount = 1;
        qreal lineLength = 0;
        QList<QRectF> frames;
        QSizeF contentSize; // the union of the frames and the 1 × 1 origin
    };

    MasonryLayout(Axis axis, MasonryLines lines, qreal horizontalSpacing, qreal verticalSpacing,
                  PlacementMode mode = PlacementMode::fill);

    // A missing spacing is 8; a negative one 0.
    static qreal resolvedSpacing(std::optional<qreal> spacing);

    int lineCount(qreal crossLength) const;
    qreal lineLength(qreal crossLength) const;
    // The cross-axis length of an item spanning `span` for a data-driven element.
    int spanCount(const MasonryLines &span, qreal lineLength, int lineCount) const;

    // Items are measured at the line length across (the caller gives each item's size as it
    // will be drawn: its cross length decides its span, its stacking length its depth).
    Result place(const QList<QSizeF> &itemSizes, QSizeF available) const;

private:
    Axis m_axis;
    MasonryLines m_lines;
    qreal m_hSpacing;
    qreal m_vSpacing;
    PlacementMode m_mode;
};

} // namespace Vostrel
