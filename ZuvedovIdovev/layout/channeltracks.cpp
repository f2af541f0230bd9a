#include "ZuvedovIdovev/layout/channeltracks.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// Arms of two runs on one position (within a point) would draw one line for both.
constexpr int sharedArmCost = 1000;

int pairCost(const ChannelRun &first, const ChannelRun &second)
{
    int cost = 0;
    for (const double x : first.after) {
        for (const double y : second.before)
            if (std::abs(x - y) < 1)
                cost += sharedArmCost;
        if (second.lo + 0.5 < x && x < second.hi - 0.5)
            ++cost;
    }
    for (const double y : second.before)
        if (first.lo + 0.5 < y && y < first.hi - 0.5)
            ++cost;
    return cost;
}

} // namespace

QList<int> orderChannelTracks(const QList<ChannelRun> &runs)
{
    const qsizetype n = runs.size();
    std::vector<int> cost(static_cast<size_t>(n * n), 0); // cost[a * n + b]: a nearer the lower side than b
    for (qsizetype a = 0; a < n; ++a)
        for (qsizetype b = 0; b < n; ++b)
            if (a != b)
                cost[size_t(a * n + b)] = pairCost(runs[a], runs[b]);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Moves one run at a time to its cheapest place among the others while that lowers the
    // total; a few sweeps settle small channels completely.
    for (int sweep = 0; sweep < 8; ++sweep) {
        bool moved = false;
        const std::vector<int> visiting = order;
        for (const int v : visiting) {
            const size_t currentPlace = size_t(std::find(order.begin(), order.end(), v) - order.begin());
            std::vector<int> rest;
            rest.reserve(size_t(n));
            for (const int e : order)
                if (e != v)
                    rest.push_back(e);
            // Cost of v at place p: the others before p precede it, the rest follow it.
            long long at = 0;
            for (const int e : rest)
                at += cost[size_t(v * n + e)];
            long long best = at;
            size_t bestPlace = 0;
            long long current = -1;
            for (size_t p = 0; p <= rest.size(); ++p) {
                if (p > 0) {
                    const int e = rest[p - 1];
                    at += cost[size_t(e * n + v)] - cost[size_t(v * n + e)];
                }
                if (p == currentPlace)
                    current = at;
                if (at < best) {
                    best = at;
                    bestPlace = p;
                }
            }
            if (best < current) {
                rest.insert(rest.begin() + qsizetype(bestPlace), v);
                order = std::move(rest);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return QList<int>(order.begin(), order.end());
}

QList<double> spreadTracks(qsizetype count, double lo, double hi)
{
    QList<double> out;
    for (qsizetype i = 0; i < count; ++i)
        out.append(lo + (hi - lo) * double(i + 1) / double(count + 1));
    return out;
}

QList<double> spreadPorts(qsizetype count, double centre, double step, double lo, double hi)
{
    QList<double> out;
    if (count <= 0)
        return out;
    if (count > 1 && double(count - 1) * step > hi - lo)
        step = std::max(hi - lo, 0.0) / double(count - 1);
    const double span = double(count - 1) * step;
    const double start = std::clamp(centre - span / 2, lo, std::max(lo, hi - span));
    for (qsizetype i = 0; i < count; ++i)
        out.append(start + double(i) * step);
    return out;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
