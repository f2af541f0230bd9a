#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/lint/spatialgrid.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace ZuvedovIdovev::DiagramLayoutLinter {

namespace {

using G = DiagramGeometry;
using Severity = LayoutViolation::Severity;

QString quoted(const QString &text) { return u'"' + text + u'"'; }
QString whole(double value) { return DiagramNumbers::truncatedText(value); }

bool finite(const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

std::optional<QRectF> inset(const QRectF &rect, double dx, double dy) { return G::inset(rect, dx, dy); }

// Both present, inner within outer, all sides inclusive.
bool rectContains(const std::optional<QRectF> &outer, const std::optional<QRectF> &inner)
{
    if (!outer || !inner)
        return false;
    return inner->left() >= outer->left() && inner->right() <= outer->right()
        && inner->top() >= outer->top() && inner->bottom() <= outer->bottom();
}

double area(const std::optional<QRectF> &rect) { return rect ? rect->width() * rect->height() : 0; }

QRectF boundsOf(const QPointF &a, const QPointF &b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRectF grown(const QRectF &rect, double by) { return rect.adjusted(-by, -by, by, by); }

double cross(const QPointF &u, const QPointF &v) { return u.x() * v.y() - u.y() * v.x(); }

bool segmentsCross(const QPointF &p1, const QPointF &p2, const QPointF &q1, const QPointF &q2)
{
    const QPointF r = p2 - p1;
    const QPointF s = q2 - q1;
    return cross(r, q1 - p1) * cross(r, q2 - p1) < 0 && cross(s, p1 - q1) * cross(s, p2 - q1) < 0;
}

struct Truncated
{
};

// Everything one lint run shares: the scene, which items are usable, the grids and the budget.
class Linter
{
public:
    Linter(const DiagramScene &scene, qint64 budget) : m_scene(scene), m_budget(budget) {}

    QList<LayoutViolation> run();

private:
    void spend(qint64 units = 1)
    {
        m_spent += units;
        if (m_spent > m_budget)
            throw Truncated{};
    }
    void add(Severity severity, const QString &kind, const QString &detail)
    {
        m_found.append({severity, kind, detail});
    }
    QString edgeReference(qsizetype i) const
    {
        const auto &label = m_scene.edges[i].label;
        return u"edge #"_qs + QString::number(i) + (label ? u" ("_qs + quoted(*label) + u')' : QString());
    }
    const QList<QPointF> &line(qsizetype i) const { return m_scene.edges[i].polyline; }
    bool connectorScene() const { return m_scene.name == u"flowchart" || m_scene.name == u"state"; }

    void screenNonFinite();
    void buildGrids();
    std::vector<qsizetype> nodesAt(const QPointF &point) const;
    std::vector<qsizetype> edgesNear(const QRectF &rect) const;
    void edgeOccludesNode();
    void edgeEndpointDetached();
    void edgesDoubled();
    void edgeEndHooked();
    void nodesOverlap();
    void offCanvas();
    void labelOverlaps();
    void edgesUnderLabels();
    void labelFixtures();
    void labelCrowdsEdge();
    void markEscapesPlot();
    void edgeCrossings();

    const DiagramScene &m_scene;
    qint64 m_budget;
    qint64 m_spent = 0;
    QList<LayoutViolation> m_found;

    QList<bool> m_nodeOk, m_edgeOk, m_labelOk;
    QList<qsizetype> m_boxes;            // usable non-container nodes, scene order
    std::optional<SpatialGrid> m_nodeGrid;  // all usable nodes, by node index
    std::optional<SpatialGrid> m_boxGrid;   // by position in m_boxes
    std::optional<SpatialGrid> m_labelGrid; // by label index (unusable: empty rects far away)
    std::optional<SpatialGrid> m_segmentGrid;
    QList<std::pair<qsizetype, qsizetype>> m_segments; // (edge, segment) per segment grid entry
};

void Linter::screenNonFinite()
{
    const DiagramScene &s = m_scene;
    for (const auto &node : s.nodes) {
        m_nodeOk.append(finite(node.frame));
        if (!m_nodeOk.last())
            add(Severity::error, u"non-finite-geometry"_qs,
                u"node "_qs + quoted(node.id) + u" has a frame that is not finite (skipped)");
    }
    for (qsizetype i = 0; i < s.edges.size(); ++i) {
        const bool ok = std::all_of(s.edges[i].polyline.begin(), s.edges[i].polyline.end(),
                                    [](const QPointF &p) { return finite(p); });
        m_edgeOk.append(ok);
        if (!ok)
            add(Severity::error, u"non-finite-geometry"_qs,
                edgeReference(i) + u" has a point that is not finite (skipped)");
    }
    for (const auto &label : s.labels) {
        m_labelOk.append(finite(label.frame));
        if (!m_labelOk.last())
            add(Severity::error, u"non-finite-geometry"_qs,
                u"label "_qs + quoted(label.text) + u" has a frame that is not finite (skipped)");
    }
}

void Linter::buildGrids()
{
    QList<QRectF> nodeRects, boxRects, labelRects, segmentRects;
    // Unusable items get an empty far-away rectangle so that indices stay aligned; they are
    // also skipped by every rule.
    const QRectF nowhere(-1e300, -1e300, 0, 0);
    for (qsizetype i = 0; i < m_scene.nodes.size(); ++i) {
        nodeRects.append(m_nodeOk[i] ? G::standardized(m_scene.nodes[i].frame) : nowhere);
        if (m_nodeOk[i] && !m_scene.nodes[i].isContainer) {
            m_boxes.append(i);
            boxRects.append(nodeRects.last());
        }
    }
    for (qsizetype i = 0; i < m_scene.labels.size(); ++i)
        labelRects.append(m_labelOk[i] ? G::standardized(m_scene.labels[i].frame) : nowhere);
    for (qsizetype e = 0; e < m_scene.edges.size(); ++e) {
        if (!m_edgeOk[e])
            continue;
        const auto &points = line(e);
        for (qsizetype k = 0; k + 1 < points.size(); ++k) {
            m_segments.append({e, k});
            segmentRects.append(boundsOf(points[k], points[k + 1]));
        }
    }
    auto usable = [](QList<QRectF> &rects) {
        // The grid sizes itself by its extent; keep the placeholders out of that.
        for (QRectF &r : rects)
            if (r.left() == -1e300)
                r = QRectF();
    };
    usable(nodeRects);
    usable(labelRects);
    m_nodeGrid.emplace(nodeRects);
    m_boxGrid.emplace(boxRects);
    m_labelGrid.emplace(labelRects);
    m_segmentGrid.emplace(segmentRects);
}

std::vector<qsizetype> Linter::nodesAt(const QPointF &point) const
{
    std::vector<qsizetype> result;
    for (qsizetype i : m_nodeGrid->query(QRectF(point, point).adjusted(-2, -2, 2, 2))) {
        if (!m_nodeOk[i])
            continue;
        if (const auto grownFrame = inset(m_scene.nodes[i].frame, -2, -2); grownFrame && G::contains(*grownFrame, point))
            result.push_back(i);
    }
    return result;
}

// Usable edges with a segment whose bounds meet `rect`, ascending.
std::vector<qsizetype> Linter::edgesNear(const QRectF &rect) const
{
    std::vector<qsizetype> edges;
    for (qsizetype s : m_segmentGrid->query(rect))
        edges.push_back(m_segments[s].first);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

void Linter::edgeOccludesNode()
{
    for (qsizetype e = 0; e < m_scene.edges.size(); ++e) {
        if (!m_edgeOk[e] || line(e).size() < 2)
            continue;
        const auto &points = line(e);
        std::vector<qsizetype> candidates;
        for (qsizetype k = 0; k + 1 < points.size(); ++k)
            for (qsizetype b : m_boxGrid->query(boundsOf(points[k], points[k + 1])))
                candidates.push_back(b);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (qsizetype b : candidates) {
            const auto &box = m_scene.nodes[m_boxes[b]];
            const auto shrunk = inset(box.frame, 3, 3);
            if (!shrunk || !(shrunk->width() > 0) || !(shrunk->height() > 0))
                continue;
            spend(points.size());
            double inside = 0;
            for (qsizetype k = 0; k + 1 < points.size(); ++k)
                inside += clippedLength(points[k], points[k + 1], *shrunk);
            const double threshold = std::max(18.0, std::min(shrunk->width(), shrunk->height()) * 0.5);
            if (inside > threshold)
                add(Severity::error, u"edge-occludes-node"_qs,
                    edgeReference(e) + u" passes through node " + quoted(box.id) + u" ("
                        + whole(inside) + u"pt inside)");
        }
    }
}

void Linter::edgeEndpointDetached()
{
    for (qsizetype e = 0; e < m_scene.edges.size(); ++e) {
        if (!m_edgeOk[e])
            continue;
        const auto &points = line(e);
        if (points.isEmpty()) {
            add(Severity::error, u"edge-endpoint-detached"_qs, edgeReference(e) + u" has no polyline");
            continue;
        }
        double farthest = 0;
        for (const QPointF &p : points)
            farthest = std::max(farthest, G::distance(points.first(), p));
        if (points.size() == 1 || farthest < 1) {
            add(Severity::error, u"edge-endpoint-detached"_qs,
                edgeReference(e) + u" is degenerate (zero-length stub)");
            continue;
        }
        for (auto [name, point] : {std::pair{u"start"_qs, points.first()}, std::pair{u"end"_qs, points.last()}}) {
            bool attached = false;
            for (qsizetype n : m_nodeGrid->query(QRectF(point, point).adjusted(-6, -6, 6, 6))) {
                spend();
                const auto around = m_nodeOk[n] ? inset(m_scene.nodes[n].frame, -6, -6) : std::nullopt;
                if (around && G::contains(*around, point)) {
                    attached = true;
                    break;
                }
            }
            if (!attached)
                add(Severity::error, u"edge-endpoint-detached"_qs,
                    edgeReference(e) + u' ' + name + u" detached from every node");
        }
    }
}

void Linter::edgesDoubled()
{
    // Only two runs on one line can overlap by more than half a point: both level (within a
    // point of each other in y) or both upright. Runs short in both directions overlap by less
    // and never count, so each segment joins at most one of the two sorted lists.
    struct Run
    {
        double line; // y of a level run's first point, x of an upright run's
        qsizetype edge;
        qsizetype segment;
    };
    std::vector<Run> level, upright;
    for (const auto &[e, k] : std::as_const(m_segments)) {
        const QPointF a1 = line(e)[k], a2 = line(e)[k + 1];
        const bool flat = std::abs(a1.y() - a2.y()) < 0.5, standing = std::abs(a1.x() - a2.x()) < 0.5;
        if (flat && !standing)
            level.push_back({a1.y(), e, k});
        else if (standing && !flat)
            upright.push_back({a1.x(), e, k});
    }
    spend(qint64(level.size() + upright.size()) + 1);
    std::vector<std::pair<qsizetype, qsizetype>> doubled;
    auto sweep = [&](std::vector<Run> &runs, bool horizontal) {
        std::sort(runs.begin(), runs.end(), [](const Run &x, const Run &y) { return x.line < y.line; });
        auto along = [&](const QPointF &p) { return horizontal ? p.x() : p.y(); };
        for (std::size_t s = 0; s < runs.size(); ++s) {
            for (std::size_t t = s + 1; t < runs.size() && runs[t].line - runs[s].line < 1; ++t) {
                if (runs[t].edge == runs[s].edge)
                    continue;
                spend();
                const Run &ri = runs[s].edge < runs[t].edge ? runs[s] : runs[t];
                const Run &rj = runs[s].edge < runs[t].edge ? runs[t] : runs[s];
                const auto &a = line(ri.edge), &b = line(rj.edge);
                const double a1 = along(a[ri.segment]), a2 = along(a[ri.segment + 1]);
                const double b1 = along(b[rj.segment]), b2 = along(b[rj.segment + 1]);
                const double overlap = std::min(std::max(a1, a2), std::max(b1, b2)) - std::max(std::min(a1, a2), std::min(b1, b2));
                // The tolerance is half a point or 8 points; the end test is only paid between.
                if (overlap > 8 || (overlap > 0.5 && overlap > DiagramLayoutEngine::doubledRunTolerance(a, b)))
                    doubled.push_back({ri.edge, rj.edge});
            }
        }
    };
    sweep(level, true);
    sweep(upright, false);
    std::sort(doubled.begin(), doubled.end());
    doubled.erase(std::unique(doubled.begin(), doubled.end()), doubled.end());
    for (const auto &[i, j] : doubled)
        add(Severity::error, u"edges-doubled"_qs,
            u"edges #"_qs + QString::number(i) + u" and #" + QString::number(j)
                + u" run doubled on a shared line (overlapping connectors)");
}

void Linter::edgeEndHooked()
{
    for (qsizetype e = 0; e < m_scene.edges.size(); ++e) {
        const auto &points = line(e);
        if (!m_edgeOk[e] || points.size() < 3)
            continue;
        const auto atStart = nodesAt(points.first());
        const auto atEnd = nodesAt(points.last());
        bool selfLoop = false;
        for (qsizetype n : atStart) {
            if (std::find(atEnd.begin(), atEnd.end(), n) == atEnd.end())
                continue;
            const auto &node = m_scene.nodes[n];
            if (!node.isContainer) {
                selfLoop = true;
                break;
            }
            const auto inner = inset(node.frame, 2, 2);
            if (!inner || (!G::contains(*inner, points.first()) && !G::contains(*inner, points.last()))) {
                selfLoop = true;
                break;
            }
        }
        if (selfLoop)
            continue;
        const std::pair<QString, std::pair<QPointF, QPointF>> ends[] = {
            {u"leaves"_qs, {points.first(), points[1]}},
            {u"meets"_qs, {points.last(), points[points.size() - 2]}}};
        for (const auto &[word, end] : ends) {
            const auto at = word == u"leaves" ? atStart : atEnd;
            if (std::any_of(at.begin(), at.end(), [&](qsizetype n) { return m_scene.nodes[n].isDecision; }))
                continue;
            // A run of 19.49 as the coordinates write it can come out a few ulps short once
            // subtracted (59.69 - 40.2): only a run short of 19.49 by more than that is hooked.
            const double run = G::distance(end.first, end.second);
            if (run < 19.49 - 1e-9)
                add(Severity::error, u"edge-end-hooked"_qs,
                    edgeReference(e) + u' ' + word + u" its node on a " + DiagramNumbers::roundedText(run)
                        + u"pt run before bending (min 20)");
        }
    }
}

void Linter::nodesOverlap()
{
    for (qsizetype bi = 0; bi < m_boxes.size(); ++bi) {
        const auto &a = m_scene.nodes[m_boxes[bi]];
        for (qsizetype bj : m_boxGrid->query(G::standardized(a.frame))) {
            if (bj <= bi)
                continue;
            spend();
            const auto &b = m_scene.nodes[m_boxes[bj]];
            const auto x = G::intersection(a.frame, b.frame);
            if (!x || !(x->width() > 2) || !(x->height() > 2))
                continue;
            if (rectContains(a.frame, b.frame) || rectContains(b.frame, a.frame))
                continue;
            add(Severity::error, u"nodes-overlap"_qs,
                quoted(a.id) + u" and " + quoted(b.id) + u" overlap by " + whole(x->width())
                    + u"\u00d7" + whole(x->height()) + u"pt");
        }
    }
}

void Linter::offCanvas()
{
    const auto canvas = inset(QRectF(QPointF(0, 0), m_scene.size), -1, -1);
    for (qsizetype i = 0; i < m_scene.nodes.size(); ++i)
        if (m_nodeOk[i] && !rectContains(canvas, G::standardized(m_scene.nodes[i].frame)))
            add(Severity::error, u"off-canvas"_qs,
                u"node "_qs + quoted(m_scene.nodes[i].id) + u" extends outside the canvas");
    for (qsizetype i = 0; i < m_scene.labels.size(); ++i)
        if (m_labelOk[i] && !rectContains(canvas, G::standardized(m_scene.labels[i].frame)))
            add(Severity::error, u"off-canvas"_qs,
                u"label "_qs + quoted(m_scene.labels[i].text) + u" extends outside the canvas");
}

void Linter::labelOverlaps()
{
    const auto &labels = m_scene.labels;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!m_labelOk[i])
            continue;
        const QRectF frame = G::standardized(labels[i].frame);
        for (qsizetype j : m_labelGrid->query(frame)) {
            if (j <= i || !m_labelOk[j])
                continue;
            spend();
            if (area(G::intersection(frame, labels[j].frame)) > 4)
                add(Severity::warning, u"labels-overlap"_qs,
                    u"labels "_qs + quoted(labels[i].text) + u" and " + quoted(labels[j].text) + u" overlap");
        }
        const double half = frame.width() * 0.5 * frame.height();
        for (qsizetype b : m_boxGrid->query(frame)) {
            spend();
            const auto &box = m_scene.nodes[m_boxes[b]];
            if (area(G::intersection(frame, box.frame)) > half)
                add(Severity::warning, u"label-over-node"_qs,
                    u"label "_qs + quoted(labels[i].text) + u" sits on node " + quoted(box.id));
        }
    }
}

void Linter::edgesUnderLabels()
{
    for (qsizetype i = 0; i < m_scene.labels.size(); ++i) {
        if (!m_labelOk[i])
            continue;
        const auto &label = m_scene.labels[i];
        const auto r = inset(label.frame, 2, 2);
        if (!r || !(r->width() > 0) || !(r->height() > 0))
            continue;
        for (qsizetype j : edgesNear(*r)) {
            if (label.anchorEdge && *label.anchorEdge == j)
                continue;
            const auto &points = line(j);
            spend(points.size());
            double inside = 0;
            for (qsizetype k = 0; k + 1 < points.size(); ++k)
                inside += clippedLength(points[k], points[k + 1], *r);
            if (!(inside > 6))
                continue;
            if (label.backed)
                add(Severity::warning, u"edge-under-label"_qs,
                    u"edge #"_qs + QString::number(j) + u" passes under backed label " + quoted(label.text)
                        + u" (" + whole(inside) + u"pt)");
            else
                add(Severity::error, u"edge-cuts-label"_qs,
                    u"edge #"_qs + QString::number(j) + u" cuts through label " + quoted(label.text)
                        + u" (" + whole(inside) + u"pt inside)");
        }
    }
}

void Linter::labelFixtures()
{
    QList<qsizetype> edgeLabels;
    for (qsizetype i = 0; i < m_scene.labels.size(); ++i)
        if (m_labelOk[i] && m_scene.labels[i].anchorEdge)
            edgeLabels.append(i);
    if (edgeLabels.isEmpty())
        return;
    struct Mark
    {
        QPointF point;
        qsizetype edge = 0;
    };
    QList<Mark> bends;
    for (qsizetype e = 0; e < m_scene.edges.size(); ++e)
        if (m_edgeOk[e] && line(e).size() >= 3)
            for (qsizetype k = 1; k + 1 < line(e).size(); ++k)
                bends.append({line(e)[k], e});
    const qsizetype n = m_scene.edges.size();
    QList<QRectF> bendRects, tipRects;
    for (const Mark &bend : bends)
        bendRects.append(QRectF(bend.point, bend.point));
    for (qsizetype e = 0; e < n; ++e)
        tipRects.append(m_edgeOk[e] && !line(e).isEmpty() ? QRectF(line(e).last(), line(e).last()) : QRectF());
    const SpatialGrid bendGrid(bendRects), tipGrid(tipRects);
    // The crossings inside a rectangle, in the order of a walk over edge pairs i < j, then the
    // segments of i, then those of j. Both segments of such a crossing meet the rectangle, so
    // the grid's candidates are enough.
    auto crossingsIn = [&](const QRectF &area) {
        struct Found
        {
            qsizetype i, j, si, sj;
            QPointF point;
        };
        std::vector<Found> found;
        const auto near = m_segmentGrid->query(area);
        spend(qint64(near.size() * near.size()) / 2 + 1);
        for (std::size_t x = 0; x < near.size(); ++x)
            for (std::size_t y = x + 1; y < near.size(); ++y) {
                const auto [ei, si] = m_segments[near[x]];
                const auto [ej, sj] = m_segments[near[y]];
                if (ei == ej)
                    continue;
                const auto point = segmentIntersection(line(ei)[si], line(ei)[si + 1], line(ej)[sj], line(ej)[sj + 1]);
                if (point && G::contains(area, *point))
                    found.push_back({ei, ej, si, sj, *point});
            }
        std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
            return std::tie(a.i, a.j, a.si, a.sj) < std::tie(b.i, b.j, b.si, b.sj);
        });
        QList<QPointF> points;
        for (const Found &f : found)
            points.append(f.point);
        return points;
    };

    for (qsizetype position = 0; position < edgeLabels.size(); ++position) {
        const auto &label = m_scene.labels[edgeLabels[position]];
        const QRectF frame = G::standardized(label.frame);
        const QString name = quoted(label.text);
        const auto r1 = inset(frame, -1, -1);
        for (qsizetype b : bendGrid.query(*r1)) {
            spend();
            if (G::contains(*r1, bends[b].point))
                add(Severity::error, u"label-on-fixture"_qs,
                    u"label "_qs + name + u" sits on a bend of edge #" + QString::number(bends[b].edge)
                        + u" at (" + whole(bends[b].point.x()) + u',' + whole(bends[b].point.y()) + u')');
        }
        const qint64 anchor = *label.anchorEdge;
        if (anchor >= 0 && anchor < n && m_edgeOk[anchor] && line(anchor).size() >= 2) {
            const auto &points = line(anchor);
            const QPointF centre = frame.center();
            qsizetype nearest = 0;
            double best = std::numeric_limits<double>::infinity();
            for (qsizetype k = 0; k + 1 < points.size(); ++k) {
                const QPointF a = points[k], d = points[k + 1] - points[k];
                const double length2 = d.x() * d.x() + d.y() * d.y();
                double distance;
                if (!(length2 > 0)) {
                    distance = G::distance(centre, a);
                } else {
                    const double t = std::clamp(QPointF::dotProduct(centre - a, d) / length2, 0.0, 1.0);
                    distance = G::distance(centre, a + t * d);
                }
                if (distance < best) {
                    best = distance;
                    nearest = k;
                }
            }
            if (const auto r2 = inset(frame, 1, 1)) {
                spend(points.size());
                for (qsizetype k = 0; k + 1 < points.size(); ++k) {
                    if (k != nearest && clippedLength(points[k], points[k + 1], *r2) > 2) {
                        add(Severity::error, u"label-cut-by-own-edge"_qs,
                            u"label "_qs + name + u" is cut by its own edge's segment " + QString::number(k)
                                + u", off the run it rides");
                        break;
                    }
                }
            }
        }
        for (const QPointF &crossing : crossingsIn(*r1))
            add(Severity::error, u"label-on-fixture"_qs,
                u"label "_qs + name + u" sits on an edge crossing at (" + whole(crossing.x()) + u','
                    + whole(crossing.y()) + u')');
        for (qsizetype later : m_labelGrid->query(frame)) {
            if (later <= edgeLabels[position] || !m_labelOk[later] || !m_scene.labels[later].anchorEdge)
                continue;
            spend();
            if (area(G::intersection(frame, m_scene.labels[later].frame)) > 8)
                add(Severity::error, u"label-on-fixture"_qs,
                    u"labels "_qs + name + u" and " + quoted(m_scene.labels[later].text)
                        + u" overlap on their routes");
        }
        const double limit = frame.width() * 0.34 * frame.height();
        for (qsizetype b : m_boxGrid->query(frame)) {
            spend();
            const auto &box = m_scene.nodes[m_boxes[b]];
            const auto shrunk = inset(box.frame, 2, 2);
            const double common = shrunk ? area(G::intersection(frame, *shrunk)) : 0;
            if (common > limit)
                add(Severity::error, u"label-on-fixture"_qs,
                    u"label "_qs + name + u" sits on node " + quoted(box.id));
        }
        for (qsizetype k : tipGrid.query(grown(frame, 10))) {
            if (k == anchor || !m_edgeOk[k] || line(k).isEmpty())
                continue;
            spend();
            const QPointF tip = line(k).last();
            const double dx = std::max({frame.left() - tip.x(), 0.0, tip.x() - frame.right()});
            const double dy = std::max({frame.top() - tip.y(), 0.0, tip.y() - frame.bottom()});
            if (std::sqrt(dx * dx + dy * dy) < 10)
                add(Severity::error, u"label-on-fixture"_qs,
                    u"label "_qs + name + u" crowds the arrowhead of edge #" + QString::number(k) + u" at ("
                        + whole(tip.x()) + u',' + whole(tip.y()) + u')');
        }
    }
}

void Linter::labelCrowdsEdge()
{
    const double clearance = m_scene.name == u"flowchart" ? 11.5 : 0;
    const qsizetype n = m_scene.edges.size();
    for (qsizetype i = 0; i < m_scene.labels.size(); ++i) {
        const auto &label = m_scene.labels[i];
        if (!m_labelOk[i] || !label.anchorEdge)
            continue;
        const qint64 anchor = *label.anchorEdge;
        if (anchor < 0 || anchor >= n || !m_edgeOk[anchor] || line(anchor).size() < 2)
            continue;
        const auto &points = line(anchor);
        const QRectF frame = G::standardized(label.frame);
        const QPointF centre = frame.center();
        spend(points.size());
        qsizetype nearest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (qsizetype k = 0; k + 1 < points.size(); ++k) {
            const double d = pointSegmentDistance(centre, points[k], points[k + 1]);
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        const QPointF a = points[nearest], b = points[nearest + 1];
        const bool horizontal = std::abs(a.x() - b.x()) >= std::abs(a.y() - b.y());
        auto along = [&](const QPointF &p) { return horizontal ? p.x() : p.y(); };
        double lo = std::min(along(a), along(b));
        double hi = std::max(along(a), along(b));
        // The run gives up the arrowhead's length at each end of the edge that draws one; an end
        // without an arrowhead keeps its whole run.
        const double far = hi; // which side an end is on, before either end gives anything up
        auto giveUp = [&](const QPointF &end) {
            if (std::abs(along(end) - far) < 0.5)
                hi -= clearance;
            else
                lo += clearance;
        };
        const auto &edge = m_scene.edges[anchor];
        if (clearance > 0 && edge.arrowAtEnd && G::distance(b, points.last()) < 0.5)
            giveUp(b);
        if (clearance > 0 && edge.arrowAtStart && G::distance(a, points.first()) < 0.5)
            giveUp(a);
        const double size = horizontal ? frame.width() : frame.height();
        const double m = along(centre);
        const double stub = std::min(hi - (m + size * 0.5), (m - size * 0.5) - lo);
        if (stub < 10)
            add(Severity::error, u"label-crowds-edge"_qs,
                u"label "_qs + quoted(label.text) + u" leaves a " + whole(std::max(stub, 0.0))
                    + u"pt stub (min 10) on edge #" + QString::number(anchor));
    }
}

void Linter::markEscapesPlot()
{
    // Only chart kinds draw into a plot; a flowchart container that happens to hold every box
    // is a subgraph, and a back edge that detours around it is correct.
    static const QSet<QString> chartKinds{u"pie"_qs,   u"quadrant"_qs, u"xychart"_qs,
                                          u"radar"_qs, u"packet"_qs,   u"wardley"_qs};
    if (!chartKinds.contains(m_scene.name))
        return;
    const double minimum = 0.35 * m_scene.size.width() * m_scene.size.height();
    std::optional<QRectF> plot;
    int plots = 0;
    for (qsizetype i = 0; i < m_scene.nodes.size(); ++i) {
        const auto &node = m_scene.nodes[i];
        if (!m_nodeOk[i] || !node.isContainer || !(area(G::standardized(node.frame)) > minimum))
            continue;
        const auto around = inset(node.frame, -2, -2);
        const bool holdsAll = std::all_of(m_boxes.begin(), m_boxes.end(), [&](qsizetype b) {
            return rectContains(around, G::standardized(m_scene.nodes[b].frame));
        });
        if (holdsAll) {
            ++plots;
            plot = around;
        }
    }
    if (plots != 1 || !plot)
        return;
    for (qsizetype e = 0; e < m_scene.edges.size(); ++e) {
        if (!m_edgeOk[e])
            continue;
        for (const QPointF &p : line(e)) {
            if (!G::contains(*plot, p)) {
                add(Severity::error, u"mark-escapes-plot"_qs,
                    u"edge #"_qs + QString::number(e) + u" runs outside the plot area");
                break;
            }
        }
    }
}

void Linter::edgeCrossings()
{
    const qsizetype n = m_scene.edges.size();
    std::vector<std::pair<qsizetype, qsizetype>> crossing;
    spend(qint64(m_segments.size()) + 1);
    m_segmentGrid->forEachMeetingPair([&](qsizetype s, qsizetype t) {
        const auto [es, ks] = m_segments[s];
        const auto [et, kt] = m_segments[t];
        if (es == et)
            return;
        spend();
        if (segmentsCross(line(es)[ks], line(es)[ks + 1], line(et)[kt], line(et)[kt + 1]))
            crossing.push_back({std::min(es, et), std::max(es, et)});
    });
    std::sort(crossing.begin(), crossing.end());
    const qint64 count = std::unique(crossing.begin(), crossing.end()) - crossing.begin();
    const qint64 budget = n < 6 ? 2 : qint64(n) / 3;
    if (count > budget)
        add(Severity::warning, u"edge-crossings"_qs,
            QString::number(count) + u" edge crossings (budget " + QString::number(budget) + u')');
}

QList<LayoutViolation> Linter::run()
{
    screenNonFinite();
    try {
        buildGrids();
        const bool connectors = connectorScene();
        edgeOccludesNode();
        if (connectors) {
            edgeEndpointDetached();
            edgesDoubled();
            edgeEndHooked();
        }
        nodesOverlap();
        offCanvas();
        labelOverlaps();
        edgesUnderLabels();
        if (connectors) {
            labelFixtures();
            labelCrowdsEdge();
        }
        markEscapesPlot();
        edgeCrossings();
    } catch (const Truncated &) {
        add(Severity::warning, u"lint-truncated"_qs,
            u"lint truncated after "_qs + QString::number(m_spent) + u" checks");
    }
    // A repeat has the same severity, kind and detail: the key of the summary lines.
    QList<LayoutViolation> unique;
    unique.reserve(m_found.size());
    QSet<LayoutViolation> seen;
    seen.reserve(m_found.size());
    for (const LayoutViolation &violation : std::as_const(m_found)) {
        if (!seen.contains(violation)) {
            seen.insert(violation);
            unique.append(violation);
        }
    }
    return unique;
}

const QSet<QString> &gridKinds()
{
    static const QSet<QString> kinds{u"flowchart"_qs, u"block"_qs, u"c4"_qs,    u"architecture"_qs,
                                     u"er"_qs,        u"class"_qs, u"state"_qs};
    return kinds;
}

} // namespace

double clippedLength(const QPointF &a, const QPointF &b, const QRectF &rect)
{
    return G::clippedSegmentLength(a, b, rect);
}

std::optional<QPointF> segmentIntersection(const QPointF &p1, const QPointF &p2, const QPointF &q1,
                                           const QPointF &q2)
{
    const QPointF r = p2 - p1;
    const QPointF s = q2 - q1;
    const double den = cross(r, s);
    if (std::abs(den) <= 1e-9)
        return std::nullopt;
    const QPointF d = q1 - p1;
    const double t = cross(d, s) / den;
    const double u = cross(d, r) / den;
    if (t > 1e-6 && t < 0.999999 && u > 1e-6 && u < 0.999999)
        return p1 + t * r;
    return std::nullopt;
}

double pointSegmentDistance(const QPointF &c, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    if (length2 < 1e-9)
        return G::distance(c, a);
    const double t = std::clamp(QPointF::dotProduct(c - a, d) / length2, 0.0, 1.0);
    return G::distance(c, a + t * d);
}

bool polylinesCross(const QList<QPointF> &a, const QList<QPointF> &b)
{
    for (qsizetype p = 0; p + 1 < a.size(); ++p)
        for (qsizetype q = 0; q + 1 < b.size(); ++q)
            if (segmentsCross(a[p], a[p + 1], b[q], b[q + 1]))
                return true;
    return false;
}

QList<LayoutViolation> lint(const DiagramScene &scene, qint64 workBudget)
{
    return Linter(scene, workBudget).run();
}

double GridAlignment::nodeFraction() const { return nodes == 0 ? 1.0 : double(nodesOnGrid) / double(nodes); }

double GridAlignment::coordFraction() const
{
    return coordsTotal == 0 ? 1.0 : double(coordsOnGrid) / double(coordsTotal);
}

QString GridAlignment::summary() const
{
    const QString percent = coordsTotal == 0 ? u"100"_qs : DiagramNumbers::roundedText(coordFraction() * 100);
    return percent + u"% of node coords on the " + DiagramNumbers::truncatedText(unit) + u"px grid ("
        + QString::number(nodesOnGrid) + u'/' + QString::number(nodes) + u" boxes fully aligned)";
}

std::optional<GridAlignment> gridAlignment(const DiagramScene &scene, double unit)
{
    if (!(unit > 0) || !gridKinds().contains(scene.name) || scene.nodes.isEmpty())
        return std::nullopt;
    GridAlignment result;
    result.unit = unit;
    for (const auto &node : scene.nodes) {
        int on = 0;
        for (double v : {node.frame.x(), node.frame.y(), node.frame.width(), node.frame.height()})
            if (std::abs(v - std::round(v / unit) * unit) < 0.5)
                ++on;
        result.coordsOnGrid += on;
        if (on == 4)
            ++result.nodesOnGrid;
    }
    result.nodes = scene.nodes.size();
    result.coordsTotal = 4 * result.nodes;
    return result;
}

QString report(const DiagramScene &scene)
{
    const QList<LayoutViolation> violations = lint(scene);
    QString text = scene.name + u": " + QString::number(scene.nodes.size()) + u" nodes, "
        + QString::number(scene.edges.size()) + u" edges, " + QString::number(scene.labels.size())
        + u" labels";
    if (violations.isEmpty()) {
        text += u"\n  \u2713 clean"_qs;
    } else {
        const auto errors = std::count_if(violations.begin(), violations.end(), [](const auto &v) {
            return v.severity == Severity::error;
        });
        text += u"  ("_qs + QString::number(errors) + u" errors, "
            + QString::number(violations.size() - errors) + u" warnings)\n";
        QStringList lines;
        for (const LayoutViolation &v : violations)
            lines.append(u"  "_qs + (v.severity == Severity::error ? u"\u2717"_qs : u"\u26a0"_qs) + u" ["
                         + v.kind + u"] " + v.detail);
        text += lines.join(u'\n');
    }
    if (const auto grid = gridAlignment(scene, 4))
        text += u"\n  grid: "_qs + grid->summary();
    return text;
}

std::optional<QString> reportForSource(QStringView text, const TextMeasure &measure)
{
    // The parser applies the size limit, takes the metadata lines out and recognises the kind by
    // the body's header; the metadata is not needed here.
    const auto diagram = MermaidParser::parse(text);
    if (!diagram)
        return std::nullopt;
    return report(DiagramScene::build(*diagram, DiagramSpacing::defaultSpacing(), measure));
}

} // namespace ZuvedovIdovev::DiagramLayoutLinter
