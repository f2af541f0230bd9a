#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"

#include <QtCore/QMap>

#include <algorithm>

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
    const double caption = 86 * s;
    const double frameHeight = 34 * s;
    const double laneHeight = 28 + frameHeight;
    static const char *const laneNames[] = {"UI / Automation", "Commands / Read Models", "Events",
                                            "Processors"};

    bool used[4] = {false, false, false, false};
    for (const EventModelingDiagram::Frame &frame : frames)
        used[laneOf(frame.kind)] = true;
    int laneRow[4] = {-1, -1, -1, -1};
    EventModelingLayout layout;
    for (int lane = 0; lane < 4; ++lane) {
        if (!used[lane])
            continue;
        laneRow[lane] = int(layout.lanes.size());
        layout.lanes.append({QString::fromLatin1(laneNames[lane]),
                             QRectF(14, 14 + double(laneRow[lane]) * laneHeight, 0, laneHeight)});
    }

    // Column widths by time frame, ascending.
    QMap<qint64, double> columnWidth;
    for (const EventModelingDiagram::Frame &frame : frames) {
        double &width = columnWidth[frame.timeframe];
        width = std::max({width, measure(frame.entity, 10.5).width() + 20, 64.0});
    }
    QMap<qint64, double> columnX;
    double x = caption + 14;
    double right = caption - 8;
    for (auto it = columnWidth.cbegin(); it != columnWidth.cend(); ++it) {
        columnX.insert(it.key(), x);
        right = x + it.value();
        x += it.value() + 22;
    }
    for (EventModelingLayout::Lane &lane : layout.lanes)
        lane.band.setWidth(right - 14);

    for (const EventModelingDiagram::Frame &frame : frames) {
        const QRectF &band = layout.lanes[laneRow[laneOf(frame.kind)]].band;
        layout.frames.append({frame.entity, EventModelingDiagram::rawValue(frame.kind),
                              QRectF(columnX.value(frame.timeframe), band.top() + 14,
                                     columnWidth.value(frame.timeframe), frameHeight),
                              colorOf(frame.kind)});
    }
    for (qsizetype i = 1; i < layout.frames.size(); ++i) {
        const QRectF &p = layout.frames[i - 1].frame;
        const QRectF &n = layout.frames[i].frame;
        if (p.center().x() != n.center().x()) {
            const double m = (p.right() + n.left()) / 2;
            layout.connectors.append({{p.right(), p.center().y()}, {m, p.center().y()},
                                      {m, n.center().y()}, {n.left(), n.center().y()}});
        } else {
            layout.connectors.append({{p.center().x(), p.bottom()}, {n.center().x(), n.top()}});
        }
    }
    layout.size = {right + 14, double(layout.lanes.size()) * laneHeight + 28};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
