#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

QRectF gitTagFrame(const QString &tag, const QPointF &commitCenter, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double width = measure(tag, 8.5).width();
    return QRectF(commitCenter.x() - width / 2 - 4, commitCenter.y() - 21 * s, width + 8, 13 * s);
}

GitGraphLayout layoutGitGraph(const GitGraph &graph, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double step = 46 * s;
    const double top = 21 * s + 7;
    const auto laneY = [&](qsizetype lane) { return top + double(lane) * step; };

    double base = 40;
    if (!graph.branches.isEmpty()) {
        base = 30;
        for (const QString &branch : graph.branches)
            base = std::max(base, measure(branch, 10.5).width());
    }
    const double x0 = std::min(base, 120 * s) + 14 + 10;

    QHash<QString, qsizetype> laneOf;
    for (qsizetype i = graph.branches.size() - 1; i >= 0; --i)
        laneOf.insert(graph.branches[i], i);

    GitGraphLayout layout;
    QList<double> labelWidths;
    QHash<qsizetype, qsizetype> lastOnLane;
    double previousX = 0;
    for (qsizetype i = 0; i < graph.commits.size(); ++i) {
        const GitGraph::Commit &model = graph.commits[i];
        const double labelWidth = model.hasExplicitID ? measure(model.id, 10.5).width() : 0;
        labelWidths.append(labelWidth);
        const qsizetype lane = laneOf.value(model.branch, 0);
        double x = i == 0 ? x0 + step / 2 : previousX + step;
        const auto last = lastOnLane.constFind(lane);
        if (last != lastOnLane.cend()) {
            const double lastX = layout.commits[*last].center.x();
            x = std::max(x, lastX + std::max(step, (labelWidths[*last] + labelWidth) / 2 + 12));
        }
        lastOnLane.insert(lane, i);
        previousX = x;
        GitGraphLayout::Commit commit;
        commit.center = {x, laneY(lane)};
        commit.colorIndex = int(lane);
        commit.id = model.id;
        if (model.hasExplicitID) {
            commit.label = model.id;
            commit.labelCenter = QPointF(x, commit.center.y() + 16 * s);
        }
        commit.tag = model.tag;
        commit.isMerge = model.isMerge;
        layout.commits.append(commit);
    }

    QHash<int, QList<double>> laneXs;
    for (const GitGraphLayout::Commit &commit : layout.commits)
        laneXs[commit.colorIndex].append(commit.center.x());
    for (qsizetype i = 0; i < graph.commits.size(); ++i) {
        const QPointF child = layout.commits[i].center;
        const int colorIndex = layout.commits[i].colorIndex;
        for (const qint64 parent : graph.commits[i].parents) {
            if (parent < 0 || parent >= graph.commits.size())
                continue;
            const QPointF from = layout.commits[parent].center;
            if (std::abs(from.y() - child.y()) < 0.5) {
                layout.edges.append({from, child, colorIndex});
                continue;
            }
            const double low = std::min(from.x(), child.x()) + 0.5;
            const double high = std::max(from.x(), child.x()) - 0.5;
            // Lanes sit 46 * s apart, so "on the child's lane" is "in the child's lane list";
            // x never decreases in commit order, so each list is sorted.
            const QList<double> &onLane = laneXs[layout.commits[i].colorIndex];
            const auto after = std::upper_bound(onLane.cbegin(), onLane.cend(), low);
            const bool blocked = after != onLane.cend() && *after < high;
            const QPointF elbow = blocked ? QPointF(child.x(), from.y()) : QPointF(from.x(), child.y());
            layout.edges.append({from, elbow, colorIndex});
            layout.edges.append({elbow, child, colorIndex});
        }
    }

    // Every edge end is a commit centre or an elbow taken from one, so an edge vertical at a
    // commit has both ends at exactly that commit's x.
    QHash<double, QList<qsizetype>> verticalEdgesAt;
    for (qsizetype e = 0; e < layout.edges.size(); ++e) {
        const GitGraphLayout::Edge &edge = layout.edges[e];
        if (edge.from.x() == edge.to.x())
            verticalEdgesAt[edge.from.x()].append(e);
    }
    for (qsizetype i = 0; i < layout.commits.size(); ++i) {
        GitGraphLayout::Commit &commit = layout.commits[i];
        if (!commit.label)
            continue;
        const double x = commit.center.x();
        const double y = commit.center.y();
        const auto verticalCovers = [&](double a, double b) {
            for (const qsizetype e : verticalEdgesAt.value(commit.center.x())) {
                const GitGraphLayout::Edge &edge = layout.edges[e];
                if (std::min(edge.from.y(), edge.to.y()) < b && std::max(edge.from.y(), edge.to.y()) > a)
                    return true;
            }
            return false;
        };
        if (!verticalCovers(y + 7, y + 24 * s))
            continue;
        if (commit.tag || verticalCovers(y - 24 * s, y - 7))
            commit.labelCenter = QPointF(x + 10 + labelWidths[i] / 2, y + 16 * s);
        else
            commit.labelCenter = QPointF(x, y - 16 * s);
    }

    for (qsizetype k = 0; k < graph.branches.size(); ++k)
        layout.laneLabels.append({graph.branches[k], QPointF(14, laneY(k)), int(k)});

    double right = x0;
    if (!layout.commits.isEmpty()) {
        right = layout.commits.last().center.x() + step / 2;
        for (qsizetype i = 0; i < layout.commits.size(); ++i)
            right = std::max(right, layout.commits[i].center.x() + labelWidths[i] / 2);
    }
    const double lanes = double(std::max<qsizetype>(graph.branches.size() - 1, 0));
    layout.size = {right + 14, 22 * s + step * lanes + top + 7 + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
