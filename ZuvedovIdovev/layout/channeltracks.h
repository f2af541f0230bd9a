#pragma once

#include <QtCore/QList>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// One run of a route along a channel between rows (or columns) of boxes, with the arms that
// leave it across the channel: `before` arms towards the channel's lower side (above, or to the
// left), `after` arms towards its higher side. Positions are along the channel.
struct ChannelRun
{
    double lo = 0;
    double hi = 0;
    QList<double> before;
    QList<double> after;
};

// Where the runs of one channel go across it, as an order from the channel's lower side: every
// run gets a track of its own. The order first keeps the arm of one run from lying on the arm of
// another (an after arm above a before arm at the same position would share their stretch
// between the two tracks), then keeps crossings few. Deterministic; quadratic in the runs.
QList<int> orderChannelTracks(const QList<ChannelRun> &runs);

// `count` tracks spread evenly over the open interval (lo, hi), the first nearest `lo`.
QList<double> spreadTracks(qsizetype count, double lo, double hi);

// `count` ports along a box side around `centre`, `step` apart but kept within [lo, hi]
// (closer together when the side is short), in order.
QList<double> spreadPorts(qsizetype count, double centre, double step, double lo, double hi);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
