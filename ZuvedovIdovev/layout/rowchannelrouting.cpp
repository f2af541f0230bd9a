#include "ZuvedovIdovev/layout/rowchannelrouting.h"

#include "ZuvedovIdovev/layout/channeltracks.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// A box side: the box and whether it is the bottom side.
using GapSide = std::pair<qsizetype, bool>;

struct GapEnd
{
    qsizetype relation = 0;
    bool source = false;
    double toward = 0;
};

// One horizontal run of one relation in one gap.
struct GapRun
{
    qsizetype relation = 0;
    int part = 0; // 0: the run out of the source; 1: a lane relation's run into its target
    std::optional<GapSide> lowerPort; // the box side of an arm that leaves the run downwards to a port
};

} // namespace

QList<qsizetype> rowChannels(qsizetype from, qsizetype to)
{
    if (from == to || to == from + 1)
        return {from};
    if (to == from - 1)
        return {to};
    if (to > from)
        return {from, to - 1};
    return {from - 1, to};
}

RowRouting routeRowRelations(const QList<QRectF> &frames, const QList<qsizetype> &rowOf, qsizetype rowCount,
                             const QList<RowRelation> &relations, double width, const RowRoutingStyle &style,
                             const TextMeasure &measure)
{
    RowRouting routing;
    const qsizetype n = relations.size();
    QList<double> tops(rowCount, 0);
    QList<double> bottoms(rowCount, 0);
    QList<bool> seen(rowCount, false);
    for (qsizetype b = 0; b < frames.size() && b < rowOf.size(); ++b) {
        const qsizetype r = rowOf[b];
        if (r < 0 || r >= rowCount)
            continue;
        tops[r] = seen[r] ? std::min(tops[r], frames[b].top()) : frames[b].top();
        bottoms[r] = seen[r] ? std::max(bottoms[r], frames[b].bottom()) : frames[b].bottom();
        seen[r] = true;
    }
    const auto rowOfBox = [&](qsizetype b) { return std::clamp<qsizetype>(rowOf.value(b), 0, std::max<qsizetype>(rowCount - 1, 0)); };

    // Ports.
    std::map<GapSide, QList<GapEnd>> sides;
    for (qsizetype i = 0; i < n; ++i) {
        const RowRelation &relation = relations[i];
        const qsizetype rf = rowOfBox(relation.from);
        const qsizetype rt = rowOfBox(relation.to);
        const bool down = rt > rf;
        const double fx = frames[relation.from].center().x();
        const double tx = frames[relation.to].center().x();
        sides[{relation.from, rf == rt || down}].append({i, true, relation.lane.value_or(tx)});
        sides[{relation.to, rf == rt || !down}].append({i, false, relation.lane.value_or(fx)});
    }
    QHash<std::pair<qsizetype, bool>, double> ports; // (relation, source end) -> x
    const auto placeSide = [&](const GapSide &key, const QList<GapEnd> &ends, double shift) {
        const QRectF &frame = frames[key.first];
        const QList<double> xs = spreadPorts(ends.size(), frame.center().x() + shift, style.portStep,
                                             frame.left() + style.portInset, frame.right() - style.portInset);
        for (qsizetype k = 0; k < ends.size(); ++k)
            ports.insert({ends[k].relation, ends[k].source}, xs[k]);
    };
    for (auto &[key, ends] : sides) {
        std::stable_sort(ends.begin(), ends.end(), [](const GapEnd &a, const GapEnd &b) { return a.toward < b.toward; });
        placeSide(key, ends, 0);
    }
    // A side with a single end lines it up with the other end of its relation where that end
    // lies within its reach, so that the relation runs straight.
    for (const auto &[key, ends] : sides) {
        if (ends.size() != 1)
            continue;
        const RowRelation &relation = relations[ends.first().relation];
        const qsizetype rf = rowOfBox(relation.from);
        const qsizetype rt = rowOfBox(relation.to);
        if (relation.lane || rf == rt)
            continue;
        const bool source = ends.first().source;
        const qsizetype other = source ? relation.to : relation.from;
        const QRectF &frame = frames[key.first];
        const double partner = ports.value({ends.first().relation, !source});
        const auto far = sides.find({other, source ? rt < rf : rf < rt});
        if (far != sides.end() && far->second.size() == 1) {
            // Both single: one x both sides reach, as near the middle between their centres as
            // they allow.
            const QRectF &farFrame = frames[other];
            const double lo = std::max(frame.left(), farFrame.left()) + style.portInset;
            const double hi = std::min(frame.right(), farFrame.right()) - style.portInset;
            if (lo <= hi) {
                const double x = std::clamp((frame.center().x() + farFrame.center().x()) / 2, lo, hi);
                ports.insert({ends.first().relation, source}, x);
                ports.insert({ends.first().relation, !source}, x);
            }
            continue;
        }
        if (partner >= frame.left() + style.portInset && partner <= frame.right() - style.portInset)
            ports.insert({ends.first().relation, source}, partner);
    }
    const auto sideOfEnd = [&](qsizetype i, bool source) -> GapSide {
        const RowRelation &relation = relations[i];
        const qsizetype rf = rowOfBox(relation.from);
        const qsizetype rt = rowOfBox(relation.to);
        return source ? GapSide{relation.from, rf == rt || rt > rf} : GapSide{relation.to, rf == rt || rt < rf};
    };
    const auto canMoveTo = [&](qsizetype i, bool source, double x) {
        const GapSide key = sideOfEnd(i, source);
        const QRectF &frame = frames[key.first];
        if (x < frame.left() + style.portInset || x > frame.right() - style.portInset)
            return false;
        const QList<GapEnd> &ends = sides[key];
        const double own = ports.value({i, source});
        for (const GapEnd &end : ends) {
            if (end.relation == i && end.source == source)
                continue;
            const double other = ports.value({end.relation, end.source});
            // Keeps its place in the order and stays clear of the others.
            if ((other < own) != (other < x) || std::abs(other - x) < style.portStep / 2)
                return false;
        }
        return true;
    };
    const auto port = [&](qsizetype i, bool source) { return ports.value({i, source}); };

    // The runs of each gap, with where their arms leave them upwards (before) and downwards
    // (after).
    QList<QList<GapRun>> refs;
    QList<QList<ChannelRun>> runs;
    const auto buildRuns = [&] {
        refs = QList<QList<GapRun>>(rowCount);
        runs = QList<QList<ChannelRun>>(rowCount);
        for (qsizetype i = 0; i < n; ++i) {
            const RowRelation &relation = relations[i];
            const qsizetype rf = rowOfBox(relation.from);
            const qsizetype rt = rowOfBox(relation.to);
            const bool down = rt > rf;
            const QList<qsizetype> channels = rowChannels(rf, rt);
            for (int part = 0; part < int(channels.size()); ++part) {
                const qsizetype c = channels[part];
                if (c < 0 || c >= rowCount)
                    continue;
                ChannelRun run;
                GapRun ref{i, part, std::nullopt};
                const bool viaLane = channels.size() > 1;
                const double a = part == 0 ? port(i, true) : relation.lane.value_or(0);
                const double b = part == 0 && viaLane ? relation.lane.value_or(0) : port(i, false);
                if (rf == rt) {
                    run.before = {a, b};
                } else {
                    // Going down a run is entered from above and left below; going up, the
                    // other way round.
                    run.before = {down ? a : b};
                    run.after = {down ? b : a};
                    const bool afterIsPort = down ? (!viaLane || part == 1) : (!viaLane || part == 0);
                    if (afterIsPort)
                        ref.lowerPort = GapSide{down ? relation.to : relation.from, false};
                }
                run.lo = std::min(a, b);
                run.hi = std::max(a, b);
                refs[c].append(ref);
                runs[c].append(run);
            }
        }
    };
    buildRuns();

    // An arm from above and an arm from below on one vertical line would be drawn as one for two
    // relations: the lower box side moves its ports, all together, half a port step at a time.
    const auto findClash = [&]() -> std::optional<GapSide> {
        for (qsizetype c = 0; c < rowCount; ++c)
            for (qsizetype y = 0; y < runs[c].size(); ++y) {
                if (!refs[c][y].lowerPort)
                    continue;
                for (qsizetype x = 0; x < runs[c].size(); ++x) {
                    if (refs[c][x].relation == refs[c][y].relation)
                        continue;
                    for (const double a : std::as_const(runs[c][x].before))
                        for (const double b : std::as_const(runs[c][y].after))
                            if (std::abs(a - b) < 4)
                                return refs[c][y].lowerPort;
                }
            }
        return std::nullopt;
    };
    std::map<GapSide, int> shifts;
    for (qsizetype attempt = 0; attempt < 4 * qsizetype(sides.size()) + 4; ++attempt) {
        const std::optional<GapSide> clash = findClash();
        if (!clash)
            break;
        const int tried = ++shifts[*clash];
        const double shift = (tried % 2 ? 1 : -1) * style.portStep / 2 * double((tried + 1) / 2);
        placeSide(*clash, sides[*clash], shift);
        buildRuns();
    }
    // A relation whose two ends nearly line up runs straight when one end can move to the other
    // without passing or crowding its neighbours on its side, and without meeting another arm.
    const bool clashFree = !findClash();
    for (qsizetype i = 0; i < n && clashFree; ++i) {
        const RowRelation &relation = relations[i];
        if (relation.lane || rowOfBox(relation.from) == rowOfBox(relation.to))
            continue;
        const double a = ports.value({i, true});
        const double b = ports.value({i, false});
        if (std::abs(a - b) < 0.5 || std::abs(a - b) >= style.portStep)
            continue;
        for (const bool source : {false, true}) {
            const double to = source ? b : a;
            if (!canMoveTo(i, source, to))
                continue;
            const double was = ports.value({i, source});
            ports.insert({i, source}, to);
            buildRuns();
            if (!findClash())
                break;
            ports.insert({i, source}, was);
            buildRuns();
        }
    }

    // Tracks: every run its own height in its gap.
    QHash<std::pair<qsizetype, int>, double> trackY;
    routing.bottom = rowCount > 0 ? bottoms.last() : 0;
    for (qsizetype c = 0; c < rowCount; ++c) {
        if (runs[c].isEmpty())
            continue;
        const double lo = bottoms[c];
        const double hi = c + 1 < rowCount ? tops[c + 1] : lo + double(runs[c].size() + 1) * style.trackSpacing;
        const QList<int> order = orderChannelTracks(runs[c]);
        const QList<double> ys = spreadTracks(order.size(), lo, hi);
        for (qsizetype k = 0; k < order.size(); ++k) {
            const GapRun &ref = refs[c][order[k]];
            trackY.insert({ref.relation, ref.part}, ys[k]);
            routing.bottom = std::max(routing.bottom, ys[k] + style.trackSpacing);
        }
    }

    for (qsizetype i = 0; i < n; ++i) {
        const RowRelation &relation = relations[i];
        const QRectF &from = frames[relation.from];
        const QRectF &to = frames[relation.to];
        const qsizetype rf = rowOfBox(relation.from);
        const qsizetype rt = rowOfBox(relation.to);
        const double fx = port(i, true);
        const double tx = port(i, false);
        const double fy = rt >= rf ? from.bottom() : from.top();
        const double ty = rt <= rf ? to.bottom() : to.top();
        const double y1 = trackY.value({i, 0}, (fy + ty) / 2);
        RowRoute route;
        if (rowChannels(rf, rt).size() > 1) {
            const double lane = relation.lane.value_or(fx);
            const double y2 = trackY.value({i, 1}, y1);
            route.points = {{fx, fy}, {fx, y1}, {lane, y1}, {lane, y2}, {tx, y2}, {tx, ty}};
        } else {
            route.points = {{fx, fy}, {fx, y1}, {tx, y1}, {tx, ty}};
        }
        routing.routes.append(route);
    }

    // Labels ride the run into their target, slid along it clear of the other relations' lines,
    // their arrowheads and the labels placed before them.
    QList<QRectF> placed;
    for (qsizetype i = 0; i < n; ++i) {
        RowRoute &route = routing.routes[i];
        const qsizetype at = route.points.size() - 3;
        const QPointF a = route.points[at];
        const QPointF b = route.points[at + 1];
        const double y = a.y();
        const double lo = std::min(a.x(), b.x());
        const double hi = std::max(a.x(), b.x());
        const double mid = (lo + hi) / 2;
        route.labelPoint = {mid, y};
        if (!relations[i].label || relations[i].label->isEmpty())
            continue;
        const QSizeF size = measure(*relations[i].label, style.labelFontSize);
        const double w = size.width() + 6;
        const double h = std::max(size.height(), 14.0);
        QList<double> candidates{mid};
        const double slack = (hi - lo) / 2 - w / 2 - 4;
        for (int q = 1; q <= 16 && slack > 1; ++q) {
            candidates.append(mid + slack * q / 16);
            candidates.append(mid - slack * q / 16);
        }
        double best = mid;
        double bestCost = std::numeric_limits<double>::max();
        for (const double candidate : std::as_const(candidates)) {
            const double x = std::clamp(candidate, w / 2 + 1, std::max(w / 2 + 1, width - w / 2 - 1));
            const QRectF box(x - w / 2, y - h / 2, w, h);
            double cost = std::abs(x - mid) * 0.05;
            for (qsizetype j = 0; j < n; ++j) {
                const auto &points = routing.routes[j].points;
                for (qsizetype k = 0; k + 1 < points.size(); ++k) {
                    if (j == i && k == at)
                        continue;
                    const QRectF segment = QRectF(points[k], points[k + 1]).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
                    if (segment.intersects(box))
                        cost += j == i ? 20 : 100;
                }
                if (j != i && !points.isEmpty() && box.adjusted(-8, -8, 8, 8).contains(points.last()))
                    cost += 100;
            }
            for (const QRectF &other : std::as_const(placed))
                if (other.intersects(box.adjusted(-2, -2, 2, 2)))
                    cost += 1000;
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
        route.labelPoint = {best, y};
        placed.append(QRectF(best - w / 2, y - h / 2, w, h));
    }
    return routing;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
