#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// A short cross-axis segment of a route inside a channel between two layers, with its two arms.
struct Jog
{
    qsizetype edge = 0;
    qsizetype at = 0;      // segment from point `at` to `at` + 1
    double main = 0;
    double lo = 0;         // cross extent
    double hi = 0;
    double top = 0;        // cross coordinate of the arm towards smaller main coordinates
    double bottom = 0;
    double upper = 0;      // far end of the top arm
    double lower = 0;      // far end of the bottom arm
    QList<double> options; // alternative main coordinates of a bend jog
    bool isBend = false;
    bool pinned = false;
};

// Where a labelled single-bend edge had its bend (`home`) and, when its label fits, how far from
// the route's start the bend may sit to leave the label its run (`lead`).
struct BendHint
{
    double home = 0;
    std::optional<double> lead;
};
using BendHints = std::map<qsizetype, BendHint>;

// The cost of placing jog i before jog j, n by n.
struct JogMatrix
{
    JogMatrix() = default;
    explicit JogMatrix(qsizetype size) : n(size), cells(size_t(size * size), 0) {}
    qsizetype size() const { return n; }
    int *operator[](qsizetype i) { return cells.data() + i * n; }
    const int *operator[](qsizetype i) const { return cells.data() + i * n; }

    // For every jog, the jogs it has a non-zero cost with either way (ascending).
    std::vector<std::vector<int>> linked() const;

    qsizetype n = 0;
    std::vector<int> cells;
};
using JogAssignment = std::map<int, double>;

struct JogCandidate
{
    QList<int> order;
    std::map<int, double> at;
    int crossings = 0;
    int cut = 0;
    int moved = 0;
};

// Reorders the jogs of every channel along the flow where that lowers their crossings, moving
// only jog segments along the main axis; checked moves only, never adds or removes points.
void orderChannelJogs(QList<QList<QPointF>> &routes, const QList<std::pair<double, double>> &channels,
                      bool horizontal, const BendHints &hints, const QSet<qsizetype> &pinned,
                      const QSet<qsizetype> &skipped, double gap, double clearance, double stub,
                      const QList<QRectF> &diamonds);

// The jogs of each channel, found on the routes as given (one list per channel).
QList<QList<Jog>> findChannelJogs(const QList<QList<QPointF>> &routes,
                                  const QList<std::pair<double, double>> &channels, bool horizontal,
                                  const BendHints &hints, const QSet<qsizetype> &pinned,
                                  const QSet<qsizetype> &skipped);

JogMatrix jogCrossingMatrix(const QList<Jog> &jogs);
int jogCrossingCost(const QList<int> &order, const JogMatrix &m);
QList<int> improveJogOrder(const QList<int> &order, const std::function<bool(int)> &fixed,
                           const JogMatrix &m);

std::optional<JogAssignment> assignJogTracks(const QList<int> &order, const std::map<int, double> &at,
                                             bool keep, const QList<Jog> &jogs,
                                             const QList<double> &tracks, double gap);
bool jogMoveAddsParallelRuns(const JogAssignment &assignment, const QList<Jog> &jogs,
                             const QList<QList<QPointF>> &routes, const QSet<qsizetype> &skipped,
                             bool horizontal, double clearance);
bool jogMoveCrowdsEndpoint(const JogAssignment &assignment, const QList<Jog> &jogs,
                           const QList<QList<QPointF>> &routes, bool horizontal,
                           const QList<QRectF> &diamonds, double stub);
std::optional<JogAssignment> firstValidJogAssignment(const JogCandidate &candidate, const QList<Jog> &jogs,
                                                     const QList<double> &tracks, double gap,
                                                     const QList<QList<QPointF>> &routes,
                                                     const QSet<qsizetype> &skipped, bool horizontal,
                                                     double clearance, const QList<QRectF> &diamonds,
                                                     double stub);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
