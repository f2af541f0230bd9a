#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"


#include <algorithm>
#include <iterator>
#include <numeric>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

using Kind = EventModelingDiagram::Kind;

int laneOf(Kind kind)
{
    switch (kind) {
    case Kind::ui: return 0;
    case Kind::command:
    case Kind::readmodel: return 1;
    case Kind::event: return 2;
    case Kind::processor: return 3;
    }
    return 0;
}

int colorOf(Kind kind)
{
    switch (kind) {
    case Kind::ui: return 0;
    case Kind::command: return 5;
    case Kind::readmodel: return 1;
    case Kind::event: return 2;
    case Kind::processor: return 3;
    }
    return 0;
}

} // namespace

EventModelingLayout layoutEventModeling(const QList<EventModelingDiagram::Frame> &frames,
                                        const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double frameHeight = 34 * s;
    const double laneHeight = 28 + frameHeight;
    static const char *const laneNames[] = {"UI / Automation", "Commands / Read Models", "Events",
                                            "Processors"};

    bool used[4] = {false, false, false, false};
    for (const EventModelingDiagram::Frame &frame : frames)
        used[laneOf(frame.kind)] = true;
    int laneRow[4] = {-1, -1, -1, -1};
    EventModelingLayout layout;
    // The caption column holds the lane names, so no frame or connector runs over one.
    double caption = 86 * s;
    for (int lane = 0; lane < 4; ++lane) {
        if (!used[lane])
            continue;
        laneRow[lane] = int(layout.lanes.size());
        layout.lanes.append({QString::fromLatin1(laneNames[lane]),
                             QRectF(14, 14 + double(laneRow[lane]) * laneHeight, 0, laneHeight)});
        caption = std::max(caption, measure(layout.lanes.last().name, 10.5).width() + 12);
    }

    // Frames in time order (stable), each connected to the next. Frames of one time frame share
    // a column while they fit: a frame moves to a new column when its lane is taken there, or
    // when the connector to it, or a connector already there, would run across a taken lane.
    QList<qsizetype> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return frames[a].timeframe < frames[b].timeframe; });
    QList<int> columnOf(frames.size(), 0);
    QList<double> columnWidth;
    bool blocked[4] = {false, false, false, false};
    int previousRow = -1;
    for (qsizetype position = 0; position < order.size(); ++position) {
        const EventModelingDiagram::Frame &frame = frames[order[position]];
        const int row = laneRow[laneOf(frame.kind)];
        bool fits = position > 0 && frames[order[position - 1]].timeframe == frame.timeframe && !blocked[row];
        for (int r = std::min(row, previousRow) + 1; fits && r < std::max(row, previousRow); ++r)
            fits = !blocked[r];
        if (!fits) {
            columnWidth.append(64.0);
            std::fill(std::begin(blocked), std::end(blocked), false);
        } else {
            for (int r = std::min(row, previousRow) + 1; r < std::max(row, previousRow); ++r)
                blocked[r] = true;
        }
        blocked[row] = true;
        previousRow = row;
        columnOf[order[position]] = int(columnWidth.size()) - 1;
        columnWidth.last() = std::max(columnWidth.last(), measure(frame.entity, 10.5).width() + 20);
    }
    QList<double> columnX;
    double x = caption + 14;
    double right = caption - 8;
    for (const double width : std::as_const(columnWidth)) {
        columnX.append(x);
        right = x + width;
        x += width + 22;
    }
    for (EventModelingLayout::Lane &lane : layout.lanes)
        lane.band.setWidth(right - 14);

    for (qsizetype i = 0; i < frames.size(); ++i) {
        const EventModelingDiagram::Frame &frame = frames[i];
        const QRectF &band = layout.lanes[laneRow[laneOf(frame.kind)]].band;
        layout.frames.append({frame.entity, EventModelingDiagram::rawValue(frame.kind),
                              QRectF(columnX[columnOf[i]], band.top() + 14, columnWidth[columnOf[i]], frameHeight),
                              colorOf(frame.kind)});
    }
    for (qsizetype position = 1; position < order.size(); ++position) {
        const QRectF &p = layout.frames[order[position - 1]].frame;
        const QRectF &n = layout.frames[order[position]].frame;
        if (columnOf[order[position - 1]] != columnOf[order[position]]) {
            // The next column: the elbow turns in the gap between the two.
            const double m = (p.right() + n.left()) / 2;
            layout.connectors.append({{p.right(), p.center().y()}, {m, p.center().y()},
                                      {m, n.center().y()}, {n.left(), n.center().y()}});
        } else if (n.top() > p.top()) {
            layout.connectors.append({{p.center().x(), p.bottom()}, {n.center().x(), n.top()}});
        } else {
            layout.connectors.append({{p.center().x(), p.top()}, {n.center().x(), n.bottom()}});
        }
    }
    layout.size = {right + 14, double(layout.lanes.size()) * laneHeight + 28};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
