#include "ZuvedovIdovev/layout/charts/requirementlayout.h"

#include "ZuvedovIdovev/layout/channeltracks.h"
#include "ZuvedovIdovev/layout/rowchannelrouting.h"

#include <QtCore/QHash>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace ZuvedovIdovev::DiagramLayoutEngine {

RequirementLineHeights requirementLineHeights()
{
    const double s = effectiveTextScale();
    return {14 * s, 20 * s, 15 * s};
}

QList<QString> wrapDetailText(const QString &text, qsizetype lineLimit, double wrapWidth,
                              const TextMeasure &measure)
{
    QList<QString> lines;
    QString current;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (current.isEmpty()) {
            current = word;
            continue;
        }
        const QString candidate = current + u' ' + word;
        if (measure(candidate, 10.5).width() <= wrapWidth) {
            current = candidate;
            continue;
        }
        lines.append(current);
        current = word;
        if (lines.size() >= lineLimit - 1)
            break;
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

namespace {

// The text of one box before placement.
struct Content
{
    QString name;
    QString stereotype;
    QList<QString> details;
    bool isElement = false;
    int colorIndex = 0;
};

} // namespace

RequirementLayout layoutRequirement(const RequirementDiagram &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double boxWidth = 204 * s;
    const double wrapWidth = boxWidth - 22;
    const double columnGap = 40 * s;
    const double rowGap = 44 * s;
    const RequirementLineHeights heights = requirementLineHeights();

    QList<Content> contents;
    for (const RequirementDiagram::Requirement &requirement : diagram.requirements) {
        Content content;
        content.name = requirement.name;
        content.stereotype = QStringLiteral("«") + RequirementDiagram::kindText(requirement.kind)
                             + QStringLiteral("»");
        if (requirement.id)
            content.details.append(QStringLiteral("id: ") + *requirement.id);
        if (requirement.text)
            content.details += wrapDetailText(*requirement.text, 3, wrapWidth, measure);
        if (requirement.risk)
            content.details.append(QStringLiteral("risk: ") + *requirement.risk);
        if (requirement.verifyMethod)
            content.details.append(QStringLiteral("verify: ") + *requirement.verifyMethod);
        content.colorIndex = int(requirement.kind);
        contents.append(content);
    }
    for (const RequirementDiagram::Element &element : diagram.elements) {
        Content content;
        content.name = element.name;
        content.stereotype = QStringLiteral("«element»");
        if (element.type)
            content.details.append(QStringLiteral("type: ") + *element.type);
        if (element.docRef)
            content.details += wrapDetailText(QStringLiteral("ref: ") + *element.docRef, 2,
                                              wrapWidth, measure);
        content.isElement = true;
        content.colorIndex = 7;
        contents.append(content);
    }

    const qsizetype n = contents.size();
    const qsizetype columns = n < 2 ? 1 : n <= 4 ? 2 : 3;
    const auto boxHeight = [&](const Content &content) {
        return 11 + heights.stereotype + heights.name + 8
               + heights.detail * double(content.details.size()) + 11;
    };
    // Boxes fill rows of `columns` in content order; the relations are known before the gaps
    // are sized, so that a gap holding many runs grows to give each its own track.
    QList<std::pair<qsizetype, qsizetype>> cells(n); // (row, column) of each box
    for (qsizetype i = 0; i < n; ++i)
        cells[i] = {i / columns, i % columns};
    const qsizetype rowCount = n == 0 ? 0 : (n - 1) / columns + 1;
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < n; ++i)
        byName.insert(contents[i].name, i);
    QList<std::tuple<qsizetype, qsizetype, QString>> linked; // (source box, target box, label)
    for (const RequirementDiagram::Relation &relation : diagram.relations) {
        const auto source = byName.constFind(relation.source);
        const auto target = byName.constFind(relation.dest);
        if (source != byName.cend() && target != byName.cend())
            linked.append({*source, *target, RequirementDiagram::relationKindText(relation.kind)});
    }
    // A relation that skips rows runs down the gap right of the left one of its two columns
    // (right of a shared column, or left of the last one).
    const auto laneGap = [&](qsizetype c1, qsizetype c2) -> qsizetype {
        if (c1 != c2)
            return std::min(c1, c2);
        return c1 < columns - 1 ? c1 : c1 - 1;
    };
    const double trackSpacing = 20 * s;
    const double laneSpacing = 10 * s;
    QList<qsizetype> rowLoads(rowCount, 0);
    QList<QList<qsizetype>> gapLanes(std::max<qsizetype>(columns - 1, 0)); // relation indices per column gap
    for (qsizetype i = 0; i < linked.size(); ++i) {
        const auto [a, b, label] = linked[i];
        const auto [r1, c1] = cells[a];
        const auto [r2, c2] = cells[b];
        for (const qsizetype channel : rowChannels(r1, r2))
            if (channel >= 0 && channel < rowCount)
                ++rowLoads[channel];
        const qsizetype gap = laneGap(c1, c2);
        if (std::abs(r1 - r2) > 1 && gap >= 0 && gap < gapLanes.size())
            gapLanes[gap].append(i);
    }
    QList<double> columnXs;
    double x = 16;
    for (qsizetype k = 0; k < columns; ++k) {
        columnXs.append(x);
        const double gap = k < gapLanes.size() ? std::max(columnGap, double(gapLanes[k].size() + 1) * laneSpacing)
                                               : columnGap;
        x += boxWidth + gap;
    }

    RequirementLayout layout;
    QList<QRectF> frames;
    QList<qsizetype> rowOf;
    QList<double> rowHeights;
    double y = 16;
    for (qsizetype row = 0; row < rowCount; ++row) {
        const qsizetype start = row * columns;
        const qsizetype end = std::min(start + columns, n);
        double rowHeight = 0;
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, boxHeight(contents[i]));
        for (qsizetype i = start; i < end; ++i) {
            const Content &content = contents[i];
            const QRectF frame(columnXs[i - start], y, boxWidth, rowHeight);
            layout.boxes.append({frame, content.stereotype, content.name, content.details,
                                 content.isElement, content.colorIndex});
            frames.append(frame);
            rowOf.append(row);
        }
        rowHeights.append(rowHeight);
        y += rowHeight + std::max(rowGap, double(rowLoads[row] + 1) * trackSpacing);
    }

    QList<RowRelation> relations;
    QHash<qsizetype, double> laneOf;
    for (qsizetype k = 0; k < gapLanes.size(); ++k) {
        const QList<double> xs
            = spreadTracks(gapLanes[k].size(), columnXs[k] + boxWidth, columnXs[k + 1]);
        for (qsizetype l = 0; l < gapLanes[k].size(); ++l)
            laneOf.insert(gapLanes[k][l], xs[l]);
    }
    for (qsizetype i = 0; i < linked.size(); ++i) {
        const auto &[a, b, label] = linked[i];
        std::optional<double> lane;
        if (std::abs(cells[a].first - cells[b].first) > 1)
            lane = laneOf.value(i, frames[a].right() + columnGap / 2);
        relations.append({a, b, lane, label});
    }
    const qsizetype shown = n < 2 ? 1 : std::min(n, columns);
    const double drawnWidth = columnXs[shown - 1] + boxWidth + 16;
    RowRoutingStyle style;
    style.portStep = 28 * s;
    style.trackSpacing = trackSpacing;
    const RowRouting routing = routeRowRelations(frames, rowOf, rowCount, relations, drawnWidth, style, measure);
    for (qsizetype i = 0; i < relations.size(); ++i) {
        QList<QPointF> points = routing.routes[i].points;
        // Ends that line up make one straight line.
        if (points.size() == 4 && std::abs(points[1].x() - points[2].x()) < 0.5)
            points = {points.first(), points.last()};
        layout.edges.append({points, relations[i].label.value_or(QString()), routing.routes[i].labelPoint});
    }

    double height = 16 + std::accumulate(rowHeights.cbegin(), rowHeights.cend(), 0.0);
    for (qsizetype i = 0; i + 1 < rowCount; ++i)
        height += std::max(rowGap, double(rowLoads[i] + 1) * trackSpacing);
    height = std::max(height + 16, routing.bottom);
    layout.size = {std::min(drawnWidth, 3990.0), std::min(std::max(height, 33.0), 3990.0)};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
