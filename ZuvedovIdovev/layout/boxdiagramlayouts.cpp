#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/boxgraphlayout.h"
#include "ZuvedovIdovev/layout/layouthelpers.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

std::optional<QSizeF> labelSize(const std::optional<QString> &label, const TextMeasure &measure)
{
    if (!label || label->isEmpty())
        return std::nullopt;
    return measure(*label, labelFontSize);
}

StateLayout::NodeKind nodeKind(StateDiagram::Kind::Case kind)
{
    switch (kind) {
    case StateDiagram::Kind::Case::start: return StateLayout::NodeKind::start;
    case StateDiagram::Kind::Case::end: return StateLayout::NodeKind::end;
    case StateDiagram::Kind::Case::choice: return StateLayout::NodeKind::choice;
    case StateDiagram::Kind::Case::fork: return StateLayout::NodeKind::fork;
    case StateDiagram::Kind::Case::join: return StateLayout::NodeKind::join;
    case StateDiagram::Kind::Case::simple:
    case StateDiagram::Kind::Case::composite: break;
    }
    return StateLayout::NodeKind::simple;
}

struct Gaps
{
    double layer;
    double node;
    double margin;
};

Gaps boxGaps(double scale, std::optional<double> nodeGap, std::optional<double> layerGap,
             std::optional<double> margin, double layerBase, double nodeBase, double marginBase)
{
    const double ts = effectiveTextScale();
    return {layerGap.value_or(layerBase * ts * scale), nodeGap.value_or(nodeBase * scale),
            margin.value_or(marginBase * scale)};
}

QPointF shifted(const QPointF &p, const QPointF &by) { return p + by; }

} // namespace

StateScopeResult layoutStateScope(Flowchart::Direction direction,
                                  const QList<StateDiagram::Node> &nodes,
                                  const QList<StateDiagram::Edge> &edges, int depth,
                                  const TextMeasure &measure, const DiagramSpacing &spacing)
{
    const double ts = effectiveTextScale();
    const double titleHeight = 22 * ts;
    QHash<QString, QSizeF> sizes;
    QHash<QString, StateScopeResult> inner;
    for (const auto &node : nodes) {
        using Case = StateDiagram::Kind::Case;
        QSizeF size;
        switch (node.kind.kindCase()) {
        case Case::simple: {
            const QSizeF text = measure(node.label, nodeFontSize);
            size = QSizeF(std::max(56.0, text.width() + 28), text.height() + 18);
            break;
        }
        case Case::start: size = QSizeF(14, 14); break;
        case Case::end: size = QSizeF(18, 18); break;
        case Case::choice: size = QSizeF(26, 26); break;
        case Case::fork:
        case Case::join: size = QSizeF(64, 10); break;
        case Case::composite: {
            const StateDiagram *nested = node.kind.nested();
            StateScopeResult scope =
                nested ? layoutStateScope(direction, nested->nodes, nested->edges, depth + 1,
                                          measure, spacing)
                       : StateScopeResult{};
            const QSizeF title = measure(node.label, nodeFontSize);
            size = QSizeF(std::max({96.0, scope.size.width() + 28, title.width() + 28}),
                          scope.size.height() + 28 + titleHeight);
            inner.insert(node.id, std::move(scope));
            break;
        }
        }
        sizes.insert(node.id, size);
    }

    QList<QString> ids;
    QList<IdPair> pairs;
    QList<std::optional<QSizeF>> labels;
    for (const auto &node : nodes)
        ids.append(node.id);
    for (const auto &edge : edges) {
        pairs.append({edge.from, edge.to});
        labels.append(labelSize(edge.label, measure));
    }
    const Gaps gaps = boxGaps(spacing.scale, spacing.nodeGap, spacing.layerGap, spacing.margin,
                              54, 26, 6);
    const auto result = layoutBoxGraph(ids, sizes, pairs, pairs, labels, gaps.layer, gaps.node,
                                       gaps.margin);

    StateScopeResult out;
    for (const auto &node : nodes) {
        const auto frame = result.frames.constFind(node.id);
        if (frame == result.frames.constEnd())
            continue;
        if (node.kind.kindCase() != StateDiagram::Kind::Case::composite) {
            out.nodes.append({node.id, node.label, nodeKind(node.kind.kindCase()), *frame});
            continue;
        }
        out.containers.append({node.label, *frame, titleHeight, depth});
        const QPointF offset(frame->x() + 14, frame->y() + titleHeight + 14);
        const StateScopeResult scope = inner.value(node.id);
        for (auto n : scope.nodes) {
            n.frame.translate(offset);
            out.nodes.append(n);
        }
        for (auto c : scope.containers) {
            c.frame.translate(offset);
            out.containers.append(c);
        }
        for (auto e : scope.edges) {
            e.start = shifted(e.start, offset);
            e.end = shifted(e.end, offset);
            for (auto &p : e.points)
                p = shifted(p, offset);
            if (e.labelAnchor)
                e.labelAnchor = shifted(*e.labelAnchor, offset);
            out.edges.append(e);
        }
    }
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const auto &route = result.routes[i];
        if (route.size() < 2 || !result.frames.contains(edges[i].from)
            || !result.frames.contains(edges[i].to))
            continue;
        out.edges.append({route.first(), route.last(), route, edges[i].label, result.labelPoints[i]});
    }
    out.size = result.size;
    return out;
}

StateLayout layoutState(Flowchart::Direction direction, const QList<StateDiagram::Node> &nodes,
                        const QList<StateDiagram::Edge> &edges, const TextMeasure &measure,
                        const DiagramSpacing &spacing)
{
    return withSpacingTextScale(spacing, measure, [&](const TextMeasure &m) {
        auto scope = layoutStateScope(direction, nodes, edges, 0, m, spacing);
        return StateLayout{scope.size, scope.nodes, scope.containers, scope.edges};
    });
}

ClassLayout layoutClassDiagram(const QList<ClassDiagram::Class> &classes,
                               const QList<ClassDiagram::Relation> &relations,
                               const TextMeasure &rawMeasure, double scale,
                               std::optional<double> nodeGap, std::optional<double> layerGap,
                               std::optional<double> margin)
{
    const TextMeasure measure = sanitizedMeasure(rawMeasure);
    const double ts = effectiveTextScale();
    const double nameHeight = 26 * ts;
    const double rowHeight = 17 * ts;
    QList<IdPair> layerEdges, routeEdges;
    QList<std::optional<QSizeF>> labels;
    for (const auto &r : relations) {
        const bool upward = r.kind == ClassDiagram::RelationKind::inheritance
                            || r.kind == ClassDiagram::RelationKind::realization;
        layerEdges.append(upward ? IdPair{r.to, r.from} : IdPair{r.from, r.to});
        routeEdges.append({r.from, r.to});
        labels.append(labelSize(r.label, measure));
    }
    QHash<QString, QSizeF> sizes;
    QList<QString> ids;
    for (const auto &c : classes) {
        double width = std::max(96.0, measure(c.label(), nodeFontSize).width() + 32);
        for (const auto &row : c.attributes)
            width = std::max(width, measure(row, labelFontSize).width() + 24);
        for (const auto &row : c.methods)
            width = std::max(width, measure(row, labelFontSize).width() + 24);
        const auto a = c.attributes.size();
        const auto m = c.methods.size();
        double height = nameHeight;
        if (a > 0)
            height += double(a) * rowHeight + 5;
        if (m > 0)
            height += double(m) * rowHeight + 5;
        if (a == 0 && m == 0)
            height += 6;
        sizes.insert(c.name, QSizeF(width, height));
        ids.append(c.name);
    }
    const Gaps gaps = boxGaps(scale, nodeGap, layerGap, margin, 66, 30, 14);
    const auto result = layoutBoxGraph(ids, sizes, layerEdges, routeEdges, labels, gaps.layer,
                                       gaps.node, gaps.margin);
    ClassLayout out;
    out.size = result.size;
    for (const auto &c : classes) {
        const auto frame = result.frames.constFind(c.name);
        if (frame != result.frames.constEnd())
            out.boxes.append({c.name, c.label(), c.attributes, c.methods, *frame, nameHeight, rowHeight});
    }
    for (qsizetype i = 0; i < relations.size(); ++i) {
        const auto &route = result.routes[i];
        if (route.size() < 2 || !result.frames.contains(relations[i].from)
            || !result.frames.contains(relations[i].to))
            continue;
        out.edges.append({route.first(), route.last(), route, relations[i].kind, relations[i].label,
                          result.labelPoints[i]});
    }
    return out;
}

ClassLayout layoutClass(const QList<ClassDiagram::Class> &classes,
                        const QList<ClassDiagram::Relation> &relations, const TextMeasure &measure,
                        const DiagramSpacing &spacing)
{
    return withSpacingTextScale(spacing, measure, [&](const TextMeasure &m) {
        return layoutClassDiagram(classes, relations, m, spacing.scale, spacing.nodeGap,
                                  spacing.layerGap, spacing.margin);
    });
}

QString erAttributeRow(const ERDiagram::Attribute &attribute)
{
    QString row = attribute.type + QStringLiteral("  ") + attribute.name;
    if (!attribute.keys.isEmpty())
        row += QStringLiteral("   ") + attribute.keyBadge();
    return row;
}

ERLayout layoutERDiagram(const QList<ERDiagram::Entity> &entities,
                         const QList<ERDiagram::Relation> &relations, const TextMeasure &rawMeasure,
                         double scale, std::optional<double> nodeGap,
                         std::optional<double> layerGap, std::optional<double> margin)
{
    const TextMeasure measure = sanitizedMeasure(rawMeasure);
    const double ts = effectiveTextScale();
    const double nameHeight = 26 * ts;
    const double rowHeight = 17 * ts;
    QHash<QString, QSizeF> sizes;
    QList<QString> ids;
    for (const auto &e : entities) {
        double width = std::max(96.0, measure(e.name, nodeFontSize).width() + 32);
        for (const auto &a : e.attributes)
            width = std::max(width, measure(erAttributeRow(a), labelFontSize).width() + 24);
        const double height = e.attributes.isEmpty()
                                  ? nameHeight
                                  : nameHeight + double(e.attributes.size()) * rowHeight + 5;
        sizes.insert(e.name, QSizeF(width, height));
        ids.append(e.name);
    }
    QList<IdPair> pairs;
    QList<std::optional<QSizeF>> labels;
    for (const auto &r : relations) {
        pairs.append({r.from, r.to});
        labels.append(r.label.isEmpty() ? std::nullopt
                                        : std::optional<QSizeF>(measure(r.label, labelFontSize)));
    }
    const Gaps gaps = boxGaps(scale, nodeGap, layerGap, margin, 66, 30, 14);
    const auto result = layoutBoxGraph(ids, sizes, pairs, pairs, labels, gaps.layer, gaps.node,
                                       gaps.margin);
    ERLayout out;
    out.size = result.size;
    for (const auto &e : entities) {
        const auto frame = result.frames.constFind(e.name);
        if (frame != result.frames.constEnd())
            out.boxes.append({e.name, e.attributes, *frame, nameHeight, rowHeight});
    }
    for (qsizetype i = 0; i < relations.size(); ++i) {
        const auto &r = relations[i];
        const auto &route = result.routes[i];
        if (route.size() < 2 || !result.frames.contains(r.from) || !result.frames.contains(r.to))
            continue;
        out.edges.append({route.first(), route.last(), route, r.fromCard, r.toCard, r.label,
                          r.identifying, result.labelPoints[i]});
    }
    for (const auto &edge : out.edges) {
        if (edge.label.isEmpty())
            continue;
        const QPointF mid = DiagramGeometry::polylinePointAtFraction(edge.points, 0.5);
        const double w = measure(edge.label, labelFontSize).width();
        out.size.setWidth(std::max(out.size.width(), mid.x() + w / 2 + 8));
        out.size.setHeight(std::max(out.size.height(), mid.y() + 10.5 + 8));
    }
    return out;
}

ERLayout layoutER(const QList<ERDiagram::Entity> &entities,
                  const QList<ERDiagram::Relation> &relations, const TextMeasure &measure,
                  const DiagramSpacing &spacing)
{
    return withSpacingTextScale(spacing, measure, [&](const TextMeasure &m) {
        return layoutERDiagram(entities, relations, m, spacing.scale, spacing.nodeGap,
                               spacing.layerGap, spacing.margin);
    });
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
