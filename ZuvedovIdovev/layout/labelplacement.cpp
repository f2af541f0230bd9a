#include "ZuvedovIdovev/layout/labelplacement.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/crossingfinder.h"
#include "ZuvedovIdovev/layout/placementgrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

constexpr double nodeMargin = 3;
constexpr double endClearance = 14;
constexpr int alongSteps = 12;
constexpr double labelSpacing = 12;
constexpr double sideGap = 6;
constexpr double canvasMargin = 12;
constexpr double outOfCanvas = 1000;
constexpr double rankWeight = 2;
constexpr double alongWeight = 1.4;
constexpr double sideWeight = 1.5;
constexpr double endWeight = 6;
constexpr double nodeWeight = 4;
constexpr double labelOverlapWeight = 3;
constexpr double labelClosenessWeight = 8;
constexpr double bendWeight = 120;
constexpr double crossingWeight = 120;
constexpr double otherEndWeight = 6;
// A spot the layout checks would report (on a bend or a crossing, over another label or a node,
// next to an arrow tip, cut by its own edge, or too near its run's ends) is taken only when no
// other is left.
constexpr double faultWeight = 4000;
constexpr double leastStub = 10.5;
constexpr double tipClearance = 10.5;

// How far the segment a-b runs inside the rectangle.
double insideLength(const QPointF &a, const QPointF &b, const QRectF &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return 0;
    return DiagramGeometry::clippedSegmentLength(a, b, r);
}

QRectF grown(const QRectF &r, double by) { return DiagramGeometry::standardized(r).adjusted(-by, -by, by, by); }

} // namespace

QList<std::optional<QPointF>> placeEdgeLabels(const QList<QList<QPointF>> &polylines,
                                              const QList<std::optional<QSizeF>> &labelSizes,
                                              const QList<QRectF> &obstacles,
                                              const QList<double> &endInsets,
                                              const QList<double> &startInsets,
                                              const QList<std::optional<qsizetype>> &preferredSegments,
                                              QList<int> *faultsOut)
{
    QList<std::optional<QPointF>> result(polylines.size());
    if (faultsOut)
        *faultsOut = QList<int>(polylines.size(), 0);
    auto labelled = [&](qsizetype i) {
        return i < labelSizes.size() && labelSizes[i].has_value() && polylines[i].size() >= 2;
    };
    bool any = false;
    for (qsizetype i = 0; i < polylines.size() && !any; ++i)
        any = labelled(i);
    if (!any)
        return result;

    QList<QRectF> grownNodes;
    for (const auto &o : obstacles)
        grownNodes.append(grown(o, nodeMargin));
    const auto nodeGrid = PlacementGrid::fromRects(grownNodes);
    QList<QPointF> bends;
    {
        qsizetype count = 0;
        for (const auto &line : polylines)
            count += std::max<qsizetype>(line.size() - 2, 0);
        bends.reserve(count);
    }
    for (const auto &line : polylines)
        if (line.size() >= 3)
            for (qsizetype k = 1; k + 1 < line.size(); ++k)
                bends.append(line[k]);
    const auto bendGrid = PlacementGrid::fromPoints(bends);
    const auto crossings = segmentCrossings(polylines);
    const auto crossingGrid = PlacementGrid::fromPoints(crossings);
    QList<QPointF> ends;
    QList<qsizetype> endEdge;
    ends.reserve(polylines.size());
    endEdge.reserve(polylines.size());
    PlacementGrid endGrid = PlacementGrid::fromRects({});
    endGrid.cells.reserve(polylines.size());
    for (qsizetype i = 0; i < polylines.size(); ++i) {
        if (polylines[i].size() < 2)
            continue;
        endGrid.insert(int(ends.size()), QRectF(polylines[i].last(), QSizeF(0, 0)));
        ends.append(polylines[i].last());
        endEdge.append(i);
    }
    PlacementGrid labelGrid = PlacementGrid::fromRects({});
    {
        qsizetype labels = 0;
        for (qsizetype i = 0; i < polylines.size(); ++i)
            labels += labelled(i) ? 1 : 0;
        labelGrid.cells.reserve(labels * 4);
    }
    QList<QRectF> placed;
    std::vector<double> offsets;
    std::vector<double> seen;

    for (qsizetype o = 0; o < polylines.size(); ++o) {
        if (!labelled(o))
            continue;
        const auto &line = polylines[o];
        const QSizeF box(labelSizes[o]->width() + 6, labelSizes[o]->height() + 2);
        const QSizeF frameSize(labelSizes[o]->width(), std::max(labelSizes[o]->height(), 14.0));
        const double startInset = o < startInsets.size() ? startInsets[o] : 0;
        const double endInset = o < endInsets.size() ? endInsets[o] : 0;
        // -1: every segment may carry the label.
        const qsizetype preferred = o < preferredSegments.size() && preferredSegments[o]
                                        ? std::max<qsizetype>(*preferredSegments[o], -2)
                                        : -1;

        std::vector<Run> runs;
        const qsizetype m = line.size();
        for (qsizetype k = 0; k + 1 < m; ++k) {
            if (preferred != -1 && preferred != k)
                continue;
            const QPointF p = line[k];
            const QPointF q = line[k + 1];
            const double dx = std::abs(p.x() - q.x());
            const double dy = std::abs(p.y() - q.y());
            if (std::max(dx, dy) <= 0.5)
                continue;
            Run run;
            run.horizontal = dx >= dy;
            const double pa = run.horizontal ? p.x() : p.y();
            const double qa = run.horizontal ? q.x() : q.y();
            run.lo = std::min(pa, qa);
            run.hi = std::max(pa, qa);
            if (k == 0 && startInset > 0) {
                if (std::abs(pa - run.lo) <= 0.5)
                    run.lo += startInset;
                else
                    run.hi -= startInset;
            }
            if (k == m - 2 && endInset > 0) {
                if (std::abs(qa - run.hi) <= 0.5)
                    run.hi -= endInset;
                else
                    run.lo += endInset;
            }
            if (run.lo > run.hi)
                run.lo = run.hi = (run.lo + run.hi) / 2;
            run.fixed = run.horizontal ? p.y() : p.x();
            run.index = k;
            runs.push_back(run);
        }

        // The faults of a spot: what the layout checks would report there.
        // What lies on or next to a spot, whatever the run.
        const auto spotFaults = [&](const QRectF &frame) {
            int count = 0;
            const QRectF touching = grown(frame, 1);
            if (bendGrid.countPoints(touching, bends) > 0)
                ++count;
            if (crossingGrid.countPoints(touching, crossings) > 0)
                ++count;
            for (int item : endGrid.candidates(grown(frame, tipClearance)))
                if (endEdge[item] != o && pointRectDistance(ends[item], frame) < tipClearance) {
                    ++count;
                    break;
                }
            // Labels never stack: their padded boxes do not meet.
            const QRectF padded = DiagramGeometry::rectAround(frame.center(), box);
            for (int item : labelGrid.candidates(padded))
                if (overlapArea(padded, placed[item]) > 0) {
                    ++count;
                    break;
                }
            for (int item : nodeGrid.candidates(frame)) {
                const QRectF node = grownNodes[item].adjusted(nodeMargin + 2, nodeMargin + 2, -nodeMargin - 2,
                                                              -nodeMargin - 2);
                if (node.width() > 0 && node.height() > 0
                    && overlapArea(frame, node) > frame.width() * 0.34 * frame.height()) {
                    ++count;
                    break;
                }
            }
            return count;
        };
        // A spot on run `run`: also its own edge cutting it and the room left on the run.
        const auto faults = [&](const QPointF &at, double c, double frameHalf, const Run &run) {
            const QRectF frame = DiagramGeometry::rectAround(at, frameSize);
            int count = spotFaults(frame);
            const double stub = std::min((c - frameHalf) - run.lo, run.hi - (c + frameHalf));
            if (stub < leastStub)
                ++count;
            const QRectF inner = frame.adjusted(1, 1, -1, -1);
            for (qsizetype k = 0; k + 1 < m; ++k)
                if (k != run.index && insideLength(line[k], line[k + 1], inner) > 2) {
                    ++count;
                    break;
                }
            return count;
        };
        // A spot beside a loop's run: its own edge must not cut it either.
        const auto besideFaults = [&](const QPointF &at) {
            const QRectF frame = DiagramGeometry::rectAround(at, frameSize);
            int count = spotFaults(frame);
            const QRectF inner = frame.adjusted(1, 1, -1, -1);
            for (qsizetype k = 0; k + 1 < m; ++k)
                if (insideLength(line[k], line[k + 1], inner) > 2) {
                    ++count;
                    break;
                }
            return count;
        };
        int bestFaults = 1; // no run at all

        QPointF centre;
        if (runs.empty()) {
            centre = (line.first() + line.last()) / 2;
        } else {
            std::stable_sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) {
                const double la = a.hi - a.lo;
                const double lb = b.hi - b.lo;
                return la > lb || (la == lb && a.index < b.index);
            });
            std::optional<double> bestCost;
            // A second, finer search only when the first found no clean spot.
            for (int pass = 0; pass < 2 && (pass == 0 || bestFaults > 0); ++pass) {
                for (size_t w = 0; w < runs.size(); ++w) {
                    // Every cost term is at least 0, so a run whose rank alone costs as much as the
                    // best so far offers nothing better, nor does any later run.
                    if (bestCost && rankWeight * double(w) >= *bestCost)
                        break;
                    const Run &run = runs[w];
                    const double along = run.horizontal ? box.width() : box.height();
                    const double across = run.horizontal ? box.height() : box.width();
                    const double half = along / 2;
                    const double mid = (run.lo + run.hi) / 2;
                    const double slack = std::max(0.0, (run.hi - run.lo) / 2 - half - endClearance);
                    offsets.assign(1, 0.0);
                    seen.assign(1, 0.0);
                    // Offsets in the order first proposed, each once; `seen` holds them sorted so a
                    // repeat is found by halving rather than by walking them all.
                    auto addOffset = [&offsets, &seen](double s) {
                        if (std::isnan(s)) {
                            offsets.push_back(s);
                            return;
                        }
                        const auto at = std::lower_bound(seen.begin(), seen.end(), s);
                        if (at != seen.end() && *at == s)
                            return;
                        seen.insert(at, s);
                        offsets.push_back(s);
                    };
                    if (slack > 1) {
                        // Finer steps on long runs the second time, so that a narrow clear stretch
                        // is found.
                        const int steps = pass == 0 ? alongSteps : std::clamp(int(slack / 3), alongSteps, 4 * alongSteps);
                        for (int q = 1; q <= steps; ++q) {
                            addOffset(slack * q / steps);
                            addOffset(-slack * q / steps);
                        }
                        for (const auto &r : placed) {
                            const double a = run.horizontal ? DiagramGeometry::minX(r) : DiagramGeometry::minY(r);
                            const double b = run.horizontal ? DiagramGeometry::maxX(r) : DiagramGeometry::maxY(r);
                            const double beyond = b + labelSpacing + half + 0.5 - mid;
                            if (std::abs(beyond) <= slack)
                                addOffset(beyond);
                            const double before = a - labelSpacing - half - 0.5 - mid;
                            if (std::abs(before) <= slack)
                                addOffset(before);
                        }
                    }
                    // Labels stay on their lines; only a loop's label, held to one run of the
                    // loop, may sit beside it.
                    const double sides[3] = {0, across / 2 + sideGap, -(across / 2 + sideGap)};
                    const int sideCount = preferred != -1 ? 3 : 1;
                    const double frameHalf = (run.horizontal ? frameSize.width() : frameSize.height()) / 2;
                    for (double s : offsets) {
                        // Likewise an offset whose slide alone reaches the best.
                        if (bestCost && rankWeight * double(w) + alongWeight * std::abs(s) >= *bestCost)
                            continue;
                        for (int side = 0; side < sideCount; ++side) {
                            const double t = sides[side];
                            const double c = mid + s;
                            const double f = run.fixed + t;
                            const QPointF at = run.horizontal ? QPointF(c, f) : QPointF(f, c);
                            const QRectF candidate = DiagramGeometry::rectAround(at, box);
                            const double space = std::min((c - half) - run.lo, run.hi - (c + half));
                            double cost = rankWeight * double(w) + alongWeight * std::abs(s)
                                          + sideWeight * std::abs(t);
                            if (space < endClearance)
                                cost += endWeight * (endClearance - space);
                            if (candidate.left() < canvasMargin || candidate.top() < canvasMargin)
                                cost += outOfCanvas;
                            if (bestCost && cost >= *bestCost)
                                continue;
                            for (int item : nodeGrid.candidates(candidate))
                                cost += nodeWeight * overlapArea(candidate, grownNodes[item]);
                            // The terms still to come are never negative.
                            if (bestCost && cost >= *bestCost)
                                continue;
                            for (int item : labelGrid.candidates(grown(candidate, labelSpacing))) {
                                const QRectF &r = placed[item];
                                cost += labelOverlapWeight * overlapArea(candidate, r);
                                const double gx = std::max({r.left() - candidate.right(),
                                                            candidate.left() - r.right(), 0.0});
                                const double gy = std::max({r.top() - candidate.bottom(),
                                                            candidate.top() - r.bottom(), 0.0});
                                const double d = std::max(gx, gy);
                                if (d < labelSpacing)
                                    cost += labelClosenessWeight * (labelSpacing - d);
                            }
                            if (bestCost && cost >= *bestCost)
                                continue;
                            const QRectF pointBox = grown(candidate, 1);
                            cost += bendWeight * bendGrid.countPoints(pointBox, bends);
                            cost += crossingWeight * crossingGrid.countPoints(pointBox, crossings);
                            if (bestCost && cost >= *bestCost)
                                continue;
                            for (int item : endGrid.candidates(grown(candidate, labelSpacing))) {
                                if (endEdge[item] == o)
                                    continue;
                                const double d = pointRectDistance(ends[item], candidate);
                                if (d < labelSpacing)
                                    cost += otherEndWeight * (labelSpacing - d);
                            }
                            // Faults last: by then most spots are out of the running.
                            if (bestCost && cost >= *bestCost)
                                continue;
                            const int found = t == 0 ? faults(at, c, frameHalf, run) : besideFaults(at);
                            cost += faultWeight * found;
                            if (!bestCost || cost < *bestCost) {
                                bestCost = cost;
                                centre = at;
                                bestFaults = found;
                            }
                        }
                    }
                }
            }
        }
        const QRectF placedBox = DiagramGeometry::rectAround(centre, box);
        labelGrid.insert(int(placed.size()), placedBox);
        placed.append(placedBox);

        result[o] = centre;
        if (faultsOut)
            (*faultsOut)[o] = bestFaults;
    }
    return result;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
