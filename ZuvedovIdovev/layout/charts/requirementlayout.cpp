#include "ZuvedovIdovev/layout/charts/requirementlayout.h"

#include <QtCore/QHash>

#include <algorithm>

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

struct Slot
{
    qsizetype row = 0;
    qsizetype col = 0;
    QRectF frame;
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
    const auto columnX = [&](qsizetype k) { return 16 + double(k) * (boxWidth + columnGap); };

    RequirementLayout layout;
    QHash<QString, Slot> slots;
    QList<double> rowTops;
    QList<double> rowHeights;
    double y = 16;
    for (qsizetype start = 0; start < n; start += columns) {
        const qsizetype end = std::min(start + columns, n);
        double rowHeight = 0;
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, boxHeight(contents[i]));
        const qsizetype row = rowTops.size();
        for (qsizetype i = start; i < end; ++i) {
            const Content &content = contents[i];
            const QRectF frame(columnX(i - start), y, boxWidth, rowHeight);
            layout.boxes.append({frame, content.stereotype, content.name, content.details,
                                 content.isElement, content.colorIndex});
            slots.insert(content.name, {row, i - start, frame});
        }
        rowTops.append(y);
        rowHeights.append(rowHeight);
        y += rowHeight + rowGap;
    }

    const auto laneAbove = [&](qsizetype row) {
        return row == 0 ? 8.0 : rowTops[row - 1] + rowHeights[row - 1] + 22 * s;
    };
    const auto laneBelow = [&](qsizetype row) { return rowTops[row] + rowHeights[row] + 22 * s; };
    const auto gapRightOf = [&](qsizetype k) { return columnX(k) + boxWidth + 20 * s; };

    for (const RequirementDiagram::Relation &relation : diagram.relations) {
        const auto source = slots.constFind(relation.source);
        const auto target = slots.constFind(relation.dest);
        if (source == slots.cend() || target == slots.cend())
            continue;
        const QRectF &f1 = source->frame;
        const QRectF &f2 = target->frame;
        const qsizetype r1 = source->row;
        const qsizetype r2 = target->row;
        QList<QPointF> points;
        if (r1 == r2) {
            const double lane = laneAbove(r1);
            points = {{f1.center().x(), f1.top()}, {f1.center().x(), lane},
                      {f2.center().x(), lane}, {f2.center().x(), f2.top()}};
        } else if (source->col == target->col && std::abs(r1 - r2) == 1) {
            if (r1 < r2)
                points = {{f1.center().x(), f1.bottom()}, {f2.center().x(), f2.top()}};
            else
                points = {{f1.center().x(), f1.top()}, {f2.center().x(), f2.bottom()}};
        } else {
            const bool down = r1 < r2;
            const double startY = down ? f1.bottom() : f1.top();
            const double y1 = down ? laneBelow(r1) : laneAbove(r1);
            const double y2 = down ? laneAbove(r2) : laneBelow(r2);
            const double endY = down ? f2.top() : f2.bottom();
            double x = 0;
            if (source->col != target->col)
                x = gapRightOf(std::min(source->col, target->col));
            else if (source->col < columns - 1)
                x = gapRightOf(source->col);
            else
                x = gapRightOf(source->col - 1);
            points = {{f1.center().x(), startY}, {f1.center().x(), y1}, {x, y1},
                      {x, y2}, {f2.center().x(), y2}, {f2.center().x(), endY}};
        }
        layout.edges.append({points, RequirementDiagram::relationKindText(relation.kind)});
    }

    const double k = n < 2 ? 1 : double(std::min(n, columns));
    double height = 16 + 16;
    for (qsizetype i = 0; i < rowHeights.size(); ++i)
        height += rowHeights[i] + (i > 0 ? rowGap : 0);
    layout.size = {std::min(16 + k * boxWidth + (k - 1) * columnGap + 16, 3990.0),
                   std::min(std::max(height, 33.0), 3990.0)};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
