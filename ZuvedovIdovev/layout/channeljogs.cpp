#include "ZuvedovIdovev/layout/channeljogs.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/routeaxes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

struct Arm
{
    double cross;
    double from;
    double to;
};

// The main-axis segments of the routes a parallel-run check looks at, sorted by their cross
// coordinate so an arm meets only those within the clearance.
struct MainRuns
{
    struct Run
    {
        double cross;
        double lo;
        double hi;
        qsizetype edge;
        bool operator<(const Run &other) const { return cross < other.cross; }
    };
    std::vector<Run> runs;

    MainRuns(const QList<QList<QPointF>> &routes, const QSet<qsizetype> &skipped, bool horizontal)
    {
        for (qsizetype f = 0; f < routes.size(); ++f) {
            if (skipped.contains(f) || routes[f].size() < 2)
                continue;
            const auto &r = routes[f];
            for (qsizetype k = 0; k + 1 < r.size(); ++k) {
                const double c = crossOf(r[k], horizontal);
                if (std::abs(c - crossOf(r[k + 1], horizontal)) >= 0.5 || !std::isfinite(c))
                    continue;
                runs.push_back({c, std::min(mainOf(r[k], horizontal), mainOf(r[k + 1], horizontal)),
                                std::max(mainOf(r[k], horizontal), mainOf(r[k + 1], horizontal)), f});
            }
        }
        std::stable_sort(runs.begin(), runs.end());
    }

    int count(const QList<Arm> &arms, qsizetype own, double clearance) const
    {
        int total = 0;
        for (const auto &arm : arms) {
            const double a0 = std::min(arm.from, arm.to);
            const double a1 = std::max(arm.from, arm.to);
            auto it = std::lower_bound(runs.begin(), runs.end(), Run{arm.cross - clearance, 0, 0, 0});
            for (; it != runs.end() && it->cross < arm.cross + clearance; ++it)
                if (it->edge != own && std::abs(it->cross - arm.cross) < clearance
                    && std::min(a1, it->hi) - std::max(a0, it->lo) > 8)
                    ++total;
        }
        return total;
    }
};

bool addsParallelRuns(const JogAssignment &assignment, const QList<Jog> &jogs, const MainRuns &runs,
                      double clearance)
{
    for (const auto &[index, position] : assignment) {
        const Jog &jog = jogs[index];
        if (std::abs(position - jog.main) <= 0.01)
            continue;
        const QList<Arm> before{{jog.top, jog.upper, jog.main}, {jog.bottom, jog.main, jog.lower}};
        const QList<Arm> after{{jog.top, jog.upper, position}, {jog.bottom, position, jog.lower}};
        if (runs.count(after, jog.edge, clearance) > runs.count(before, jog.edge, clearance))
            return true;
    }
    return false;
}

std::optional<JogAssignment> firstValid(const JogCandidate &candidate, const QList<Jog> &jogs,
                                        const QList<double> &tracks, double gap, const QList<QList<QPointF>> &routes,
                                        const MainRuns &runs, bool horizontal, double clearance,
                                        const QList<QRectF> &diamonds, double stub)
{
    for (bool keep : {true, false}) {
        const auto assignment = assignJogTracks(candidate.order, candidate.at, keep, jogs, tracks, gap);
        if (!assignment)
            continue;
        if (addsParallelRuns(*assignment, jogs, runs, clearance))
            continue;
        if (jogMoveCrowdsEndpoint(*assignment, jogs, routes, horizontal, diamonds, stub))
            continue;
        return assignment;
    }
    return std::nullopt;
}

} // namespace

QList<QList<Jog>> findChannelJogs(const QList<QList<QPointF>> &routes,
                                  const QList<std::pair<double, double>> &channels, bool horizontal,
                                  const BendHints &hints, const QSet<qsizetype> &pinned,
                                  const QSet<qsizetype> &skipped)
{
    QList<QList<Jog>> out(channels.size());
    for (qsizetype e = 0; e < routes.size(); ++e) {
        if (skipped.contains(e))
            continue;
        const auto &P = routes[e];
        if (P.size() < 4)
            continue;
        for (qsizetype l = 1; l <= P.size() - 3; ++l) {
            const double J = mainOf(P[l], horizontal);
            if (std::abs(mainOf(P[l + 1], horizontal) - J) >= 0.5
                || std::abs(crossOf(P[l], horizontal) - crossOf(P[l + 1], horizontal)) <= 0.5
                || std::abs(crossOf(P[l - 1], horizontal) - crossOf(P[l], horizontal)) >= 0.5
                || std::abs(crossOf(P[l + 2], horizontal) - crossOf(P[l + 1], horizontal)) >= 0.5)
                continue;
            qsizetype channel = -1;
            for (qsizetype c = 0; c < channels.size(); ++c)
                if (channels[c].first - 0.5 <= J && J <= channels[c].second + 0.5) {
                    channel = c;
                    break;
                }
            if (channel < 0)
                continue;
            const double before = mainOf(P[l - 1], horizontal);
            const double after = mainOf(P[l + 2], horizontal);
            const auto [start, end] = channels[channel];
            if (!(std::min(before, after) <= start + 0.5 && std::max(before, after) >= end - 0.5))
                continue;
            Jog jog;
            jog.edge = e;
            jog.at = l;
            jog.main = J;
            const double c0 = crossOf(P[l], horizontal);
            const double c1 = crossOf(P[l + 1], horizontal);
            jog.lo = std::min(c0, c1);
            jog.hi = std::max(c0, c1);
            jog.top = before < after ? c0 : c1;
            jog.bottom = before < after ? c1 : c0;
            jog.upper = std::min(before, after);
            jog.lower = std::max(before, after);
            const auto hint = hints.find(e);
            if (P.size() == 4 && hint != hints.end()) {
                jog.isBend = true;
                QList<double> values;
                if (hint->second.lead) {
                    const double s = mainOf(P.first(), horizontal);
                    const double t = mainOf(P.last(), horizontal);
                    values.append(s < t ? s + *hint->second.lead : s - *hint->second.lead);
                }
                values.append(hint->second.home);
                for (double v : values)
                    if (std::abs(v - J) > 0.5 && v >= start - 0.5 && v <= end + 0.5)
                        jog.options.append(v);
            } else {
                jog.pinned = pinned.contains(e);
            }
            out[channel].append(jog);
        }
    }
    return out;
}

JogMatrix jogCrossingMatrix(const QList<Jog> &jogs)
{
    const qsizetype n = jogs.size();
    JogMatrix m(n);
    const int collinear = int(2 * n * n);
    // The cost of i before j; each pair is visited once for both ways.
    auto cost = [collinear](const Jog &a, const Jog &b) {
        int v = 0;
        if (std::abs(a.bottom - b.top) < 0.5)
            v += collinear;
        if (b.lo + 0.5 < a.bottom && a.bottom < b.hi - 0.5)
            v += 1;
        if (a.lo + 0.5 < b.top && b.top < a.hi - 0.5)
            v += 1;
        return v;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const Jog &a = jogs[i];
        for (qsizetype j = i + 1; j < n; ++j) {
            const Jog &b = jogs[j];
            if (a.edge == b.edge)
                continue;
            m[i][j] = cost(a, b);
            m[j][i] = cost(b, a);
        }
    }
    return m;
}

int jogCrossingCost(const QList<int> &order, const JogMatrix &m)
{
    int cost = 0;
    for (qsizetype p = 0; p < order.size(); ++p)
        for (qsizetype q = p + 1; q < order.size(); ++q)
            cost += m[order[p]][order[q]];
    return cost;
}

std::vector<std::vector<int>> JogMatrix::linked() const
{
    // Each pair is read once: row i takes its links below i while the earlier rows are walked,
    // then its own links above i, so every row comes out ascending.
    std::vector<std::vector<int>> out(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const int *row = (*this)[i];
        for (qsizetype j = i + 1; j < n; ++j)
            if (row[j] != 0 || (*this)[j][i] != 0) {
                out[size_t(i)].push_back(int(j));
                out[size_t(j)].push_back(int(i));
            }
    }
    return out;
}

namespace {

// Row v holds m[e][v] - m[v][e] for every e: the change of v's insertion cost when it passes e.
std::vector<int> passingDeltas(const JogMatrix &m)
{
    const qsizetype n = m.size();
    std::vector<int> out(static_cast<size_t>(n * n), 0);
    for (qsizetype v = 0; v < n; ++v)
        for (qsizetype e = 0; e < n; ++e)
            out[size_t(v * n + e)] = m[e][v] - m[v][e];
    return out;
}

// Adds the deltas of walk[from..to) to `cost` in turn, keeping the first lowest and its place
// (index plus `shift`). Four at a time: this walk is the ordering's inner loop.
inline void walkPositions(const int *walk, int from, int to, int shift, const int *delta, long long &cost,
                          long long &best, int &bestAt)
{
    int i = from;
    auto step = [&](int k) {
        cost += delta[walk[k]];
        if (cost < best) {
            best = cost;
            bestAt = k + shift;
        }
    };
    for (; i + 4 <= to; i += 4) {
        step(i);
        step(i + 1);
        step(i + 2);
        step(i + 3);
    }
    for (; i < to; ++i)
        step(i);
}

QList<int> improveOrder(const QList<int> &order, const std::vector<char> &fixed, const JogMatrix &m,
                        const std::vector<std::vector<int>> &links, const std::vector<int> &deltas)
{
    // Inserting v at position p of the order without it costs the sum of m[e][v] over the jogs
    // before p plus m[v][e] over the rest. That sum only changes past jogs linked to v, so the
    // scan walks those in order instead of every position; it finds the same first lowest.
    std::vector<int> current(order.begin(), order.end());
    std::vector<int> position(static_cast<size_t>(m.size()), 0);
    auto reindex = [&](size_t from, size_t to) {
        for (size_t i = from; i <= to && i < current.size(); ++i)
            position[size_t(current[i])] = int(i);
    };
    reindex(0, current.size());
    std::vector<std::pair<int, int>> steps;
    // A visit depends only on the order of v among its linked jogs: after a visit that left v
    // in place, v is settled until v or one of its links moves.
    std::vector<char> unsettled(static_cast<size_t>(m.size()), 1);
    for (int pass = 0; pass < 4; ++pass) {
        const std::vector<int> visiting = current;
        bool improved = false;
        for (int v : visiting) {
            if (fixed[size_t(v)] || !unsettled[size_t(v)])
                continue;
            unsettled[size_t(v)] = 0;
            const int present = position[size_t(v)];
            const auto &linked = links[size_t(v)];
            long long base = 0;
            for (int e : linked)
                base += m[v][e];
            long long cost = base;
            long long best = base;
            int bestAt = 0;
            long long presentCost = base;
            if (linked.size() * 8 > current.size()) {
                // Densely linked: walking every position beats sorting the links. Position i of
                // the order without v is current[i] before v and current[i + 1] from there on.
                const int *delta = deltas.data() + size_t(v) * size_t(m.size());
                const int *walk = current.data();
                const int count = int(current.size());
                walkPositions(walk, 0, present, 1, delta, cost, best, bestAt);
                presentCost = cost;
                walkPositions(walk, present + 1, count, 0, delta, cost, best, bestAt);
            } else {
                steps.clear();
                for (int e : linked) {
                    const int at = position[size_t(e)] < present ? position[size_t(e)] : position[size_t(e)] - 1;
                    steps.push_back({at, m[e][v] - m[v][e]});
                }
                std::sort(steps.begin(), steps.end());
                for (const auto &[at, delta] : steps) {
                    cost += delta;
                    if (at < present)
                        presentCost = cost;
                    if (cost < best) {
                        best = cost;
                        bestAt = at + 1;
                    }
                }
            }
            if (best < presentCost) {
                current.erase(current.begin() + present);
                current.insert(current.begin() + bestAt, v);
                reindex(size_t(std::min(present, bestAt)), size_t(std::max(present, bestAt)));
                for (int e : linked)
                    unsettled[size_t(e)] = 1;
                improved = true;
            }
        }
        if (!improved)
            break;
    }
    return QList<int>(current.begin(), current.end());
}

} // namespace

QList<int> improveJogOrder(const QList<int> &order, const std::function<bool(int)> &fixed, const JogMatrix &m)
{
    std::vector<char> flags(static_cast<size_t>(m.size()), 0);
    for (qsizetype j = 0; j < m.size(); ++j)
        flags[size_t(j)] = fixed(int(j)) ? 1 : 0;
    return improveOrder(order, flags, m, m.linked(), passingDeltas(m));
}

std::optional<JogAssignment> assignJogTracks(const QList<int> &order, const std::map<int, double> &at,
                                             bool keep, const QList<Jog> &jogs,
                                             const QList<double> &tracks, double gap)
{
    // Positions by place in the order while assigning; the map is made once at the end.
    std::vector<double> placed(size_t(order.size()), 0.0);
    for (qsizetype p = 0; p < order.size(); ++p) {
        const int b = order[p];
        const Jog &jb = jogs[b];
        bool overlapping = false;
        double floor = 0;
        for (qsizetype q = 0; q < p; ++q) {
            const Jog &o = jogs[order[q]];
            if (std::min(jb.hi, o.hi) - std::max(jb.lo, o.lo) > -0.5) {
                const double v = placed[size_t(q)] + 0.5;
                floor = overlapping ? std::max(floor, v) : v;
                overlapping = true;
            }
        }
        const auto fixedAt = at.find(b);
        if (fixedAt != at.end()) {
            const double e = fixedAt->second;
            if (overlapping && !(e > floor))
                return std::nullopt;
            for (qsizetype q = 0; q < p; ++q) {
                const Jog &o = jogs[order[q]];
                if (o.isBend && std::min(jb.hi, o.hi) - std::max(jb.lo, o.lo) > -0.5
                    && e - placed[size_t(q)] < gap / 2)
                    return std::nullopt;
            }
            placed[size_t(p)] = e;
            continue;
        }
        if (keep && (!overlapping || jb.main > floor)) {
            placed[size_t(p)] = jb.main;
            continue;
        }
        std::optional<double> track;
        for (double t : tracks)
            if (!overlapping || t > floor) {
                track = t;
                break;
            }
        if (!track)
            return std::nullopt;
        placed[size_t(p)] = *track;
    }
    JogAssignment out;
    for (qsizetype p = 0; p < order.size(); ++p)
        out[order[p]] = placed[size_t(p)];
    return out;
}

bool jogMoveAddsParallelRuns(const JogAssignment &assignment, const QList<Jog> &jogs,
                             const QList<QList<QPointF>> &routes, const QSet<qsizetype> &skipped,
                             bool horizontal, double clearance)
{
    return addsParallelRuns(assignment, jogs, MainRuns(routes, skipped, horizontal), clearance);
}

bool jogMoveCrowdsEndpoint(const JogAssignment &assignment, const QList<Jog> &jogs,
                           const QList<QList<QPointF>> &routes, bool horizontal,
                           const QList<QRectF> &diamonds, double stub)
{
    for (const auto &[index, position] : assignment) {
        const Jog &jog = jogs[index];
        if (jog.edge >= routes.size())
            continue;
        const auto &route = routes[jog.edge];
        QList<QPointF> ends;
        if (jog.at == 1 && !route.isEmpty())
            ends.append(route.first());
        if (route.size() == jog.at + 3)
            ends.append(route.last());
        for (const auto &end : ends) {
            const double c = mainOf(end, horizontal);
            if (std::abs(position - c) < std::abs(jog.main - c) && std::abs(position - c) < stub
                && !inGrown(end, diamonds))
                return true;
        }
    }
    return false;
}

std::optional<JogAssignment> firstValidJogAssignment(const JogCandidate &candidate, const QList<Jog> &jogs,
                                                     const QList<double> &tracks, double gap,
                                                     const QList<QList<QPointF>> &routes,
                                                     const QSet<qsizetype> &skipped, bool horizontal,
                                                     double clearance, const QList<QRectF> &diamonds,
                                                     double stub)
{
    return firstValid(candidate, jogs, tracks, gap, routes, MainRuns(routes, skipped, horizontal), horizontal,
                      clearance, diamonds, stub);
}

void orderChannelJogs(QList<QList<QPointF>> &routes, const QList<std::pair<double, double>> &channels,
                      bool horizontal, const BendHints &hints, const QSet<qsizetype> &pinned,
                      const QSet<qsizetype> &skipped, double gap, double clearance, double stub,
                      const QList<QRectF> &diamonds)
{
    QList<QList<Jog>> perChannel = findChannelJogs(routes, channels, horizontal, hints, pinned, skipped);
    // The routes' runs, shared by the channels until an applied assignment changes the routes.
    std::optional<MainRuns> runs;
    for (auto &channelJogs : perChannel) {
        const int n = int(channelJogs.size());
        if (n < 2)
            continue;
        for (int i = 0; i < n; ++i) {
            const Jog &ji = std::as_const(channelJogs)[i];
            for (int k = 0; k < n; ++k) {
                const Jog &jk = std::as_const(channelJogs)[k];
                if (i != k && ji.edge != jk.edge
                    && (std::abs(ji.top - jk.top) < 0.5 || std::abs(ji.bottom - jk.bottom) < 0.5)) {
                    channelJogs[i].pinned = true;
                    channelJogs[i].options.clear();
                    break;
                }
            }
        }
        const QList<Jog> &jogs = channelJogs;
        const JogMatrix m = jogCrossingMatrix(jogs);
        const bool any = std::any_of(m.cells.begin(), m.cells.end(), [](int v) { return v != 0; });
        if (!any)
            continue;
        QList<int> base(n);
        std::iota(base.begin(), base.end(), 0);
        std::sort(base.begin(), base.end(), [&jogs](int a, int b) {
            return std::tie(jogs[a].main, jogs[a].edge, jogs[a].at)
                   < std::tie(jogs[b].main, jogs[b].edge, jogs[b].at);
        });
        const int baseline = jogCrossingCost(base, m);
        if (baseline == 0)
            continue;
        QList<double> tracks;
        for (int j : base)
            if (!jogs[j].isBend && !jogs[j].pinned
                && (tracks.isEmpty() || jogs[j].main > tracks.last() + 0.5))
                tracks.append(jogs[j].main);
        QList<QList<int>> combinations{{}};
        QList<int> expanded;
        for (int j : base) {
            const qsizetype k = jogs[j].options.size();
            if (k == 0)
                continue;
            if (combinations.size() * (k + 1) > 64)
                continue;
            QList<QList<int>> next;
            for (const auto &c : combinations)
                for (int choice = 0; choice <= k; ++choice)
                    next.append(c + QList<int>{choice});
            combinations = next;
            expanded.append(j);
        }
        // Candidates are scored on their orders alone; the positions they fix are written out
        // only for those tried, in the same order.
        struct Scored
        {
            qsizetype combination = 0;
            QList<int> order;
            int crossings = 0;
            int cut = 0;
            int moved = 0;
        };
        std::vector<Scored> candidates;
        candidates.reserve(size_t(combinations.size()));
        // Every candidate fixes the same jogs, so equal starting orders improve alike.
        std::map<QList<int>, std::pair<QList<int>, int>> improvedFrom;
        const auto links = m.linked();
        const auto deltas = passingDeltas(m);
        std::vector<char> fixedFlags(size_t(n), 0);
        for (int j : base)
            fixedFlags[size_t(j)] = jogs[j].isBend || jogs[j].pinned ? 1 : 0;
        std::vector<double> key(size_t(n), 0.0);
        for (qsizetype ci = 0; ci < combinations.size(); ++ci) {
            const auto &combination = combinations[ci];
            Scored c;
            c.combination = ci;
            // Bends and pinned jogs stay at their place unless a choice moves them.
            for (int j = 0; j < n; ++j)
                key[size_t(j)] = jogs[j].main;
            for (qsizetype x = 0; x < expanded.size(); ++x) {
                const int choice = combination[x];
                if (choice < 1)
                    continue;
                const int j = expanded[x];
                const double v = jogs[j].options[choice - 1];
                key[size_t(j)] = v;
                const auto hint = hints.find(jogs[j].edge);
                if (hint != hints.end() && std::abs(v - hint->second.home) <= 0.5)
                    ++c.cut;
                ++c.moved;
            }
            c.order = base;
            std::stable_sort(c.order.begin(), c.order.end(), [&key](int a, int b) {
                const double ka = key[size_t(a)];
                const double kb = key[size_t(b)];
                return ka != kb ? ka < kb : a < b;
            });
            const auto known = improvedFrom.find(c.order);
            if (known != improvedFrom.end()) {
                c.order = known->second.first;
                c.crossings = known->second.second;
            } else {
                const QList<int> start = c.order;
                c.order = improveOrder(c.order, fixedFlags, m, links, deltas);
                c.crossings = jogCrossingCost(c.order, m);
                improvedFrom.emplace(start, std::pair{c.order, c.crossings});
            }
            candidates.push_back(std::move(c));
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](const Scored &a, const Scored &b) {
            return std::tie(a.crossings, a.cut, a.moved) < std::tie(b.crossings, b.cut, b.moved);
        });
        for (const auto &scored : candidates) {
            if (scored.crossings >= baseline)
                break;
            if (!runs)
                runs.emplace(routes, skipped, horizontal);
            JogCandidate candidate;
            candidate.order = scored.order;
            candidate.crossings = scored.crossings;
            candidate.cut = scored.cut;
            candidate.moved = scored.moved;
            for (int j : base)
                if (jogs[j].isBend || jogs[j].pinned)
                    candidate.at[j] = jogs[j].main;
            const auto &combination = combinations[scored.combination];
            for (qsizetype x = 0; x < expanded.size(); ++x)
                if (combination[x] >= 1)
                    candidate.at[expanded[x]] = jogs[expanded[x]].options[combination[x] - 1];
            const auto assignment = firstValid(candidate, jogs, tracks, gap, routes, *runs, horizontal, clearance,
                                               diamonds, stub);
            if (!assignment)
                continue;
            for (const auto &[index, position] : *assignment) {
                const Jog &jog = jogs[index];
                if (std::abs(position - jog.main) <= 0.01)
                    continue;
                auto &route = routes[jog.edge];
                setMain(route[jog.at], horizontal, position);
                setMain(route[jog.at + 1], horizontal, position);
                runs.reset();
            }
            break;
        }
    }
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
