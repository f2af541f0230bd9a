#include "ZuvedovIdovev/lint/scenedelta.h"

#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <QtCore/QHash>

#include <cmath>

namespace ZuvedovIdovev {

namespace {

// Nodes keyed by id and occurrence, in scene order: the first "A" is "A", the second "A#2".
QList<std::pair<QString, QRectF>> keyedNodes(const DiagramScene &scene)
{
    QHash<QString, int> seen;
    QList<std::pair<QString, QRectF>> keyed;
    keyed.reserve(scene.nodes.size());
    for (const auto &node : scene.nodes) {
        const int occurrence = ++seen[node.id];
        keyed.append({occurrence == 1 ? node.id : node.id + u'#' + QString::number(occurrence),
                      node.frame});
    }
    return keyed;
}

} // namespace

SceneDelta SceneDelta::between(const DiagramScene &before, const DiagramScene &after, double tolerance)
{
    if (!(tolerance > 0))
        tolerance = 0;
    SceneDelta delta;
    const auto earlier = keyedNodes(before);
    const auto later = keyedNodes(after);
    QHash<QString, QRectF> earlierFrames, laterFrames;
    for (const auto &[id, frame] : earlier)
        earlierFrames.insert(id, frame);
    for (const auto &[id, frame] : later) {
        laterFrames.insert(id, frame);
        if (!earlierFrames.contains(id))
            delta.addedNodes.append(id);
    }
    for (const auto &[id, frame] : earlier) {
        const auto found = laterFrames.constFind(id);
        if (found == laterFrames.constEnd()) {
            delta.removedNodes.append(id);
            continue;
        }
        const QPointF d = found->center() - frame.center();
        const double length = std::hypot(d.x(), d.y());
        if (!(length <= tolerance))
            delta.movedNodes.append({id, d});
    }
    const qsizetype common = std::min(before.edges.size(), after.edges.size());
    for (qsizetype k = 0; k < common; ++k) {
        const auto &a = before.edges[k].polyline;
        const auto &b = after.edges[k].polyline;
        bool differs = a.size() != b.size();
        for (qsizetype i = 0; !differs && i < a.size(); ++i) {
            const QPointF d = b[i] - a[i];
            differs = !(std::hypot(d.x(), d.y()) <= tolerance);
        }
        if (differs)
            ++delta.reroutedEdges;
    }
    delta.sizeBefore = before.size;
    delta.sizeAfter = after.size;
    return delta;
}

bool SceneDelta::isEmpty() const
{
    return movedNodes.isEmpty() && addedNodes.isEmpty() && removedNodes.isEmpty() && reroutedEdges == 0
        && sizeBefore.width() == sizeAfter.width() && sizeBefore.height() == sizeAfter.height();
}

QString SceneDelta::summary() const
{
    if (isEmpty())
        return QStringLiteral("no scene change");
    QStringList parts;
    if (!addedNodes.isEmpty())
        parts.append(u"+"_qs + QString::number(addedNodes.size()) + u" nodes");
    if (!removedNodes.isEmpty())
        parts.append(u"-"_qs + QString::number(removedNodes.size()) + u" nodes");
    if (!movedNodes.isEmpty()) {
        double largest = 0;
        for (const Move &move : movedNodes)
            largest = std::max(largest, std::hypot(move.delta.x(), move.delta.y()));
        parts.append(QString::number(movedNodes.size()) + u" nodes moved (max "
                     + DiagramNumbers::truncatedText(largest) + u"pt)");
    }
    if (reroutedEdges > 0)
        parts.append(QString::number(reroutedEdges) + u" edges rerouted");
    if (sizeBefore.width() != sizeAfter.width() || sizeBefore.height() != sizeAfter.height()) {
        using DiagramNumbers::truncatedText;
        parts.append(u"canvas "_qs + truncatedText(sizeBefore.width()) + u"\u00d7"
                     + truncatedText(sizeBefore.height()) + u"\u2192" + truncatedText(sizeAfter.width())
                     + u"\u00d7" + truncatedText(sizeAfter.height()));
    }
    return parts.join(u" \u00b7 "_qs);
}

} // namespace ZuvedovIdovev
