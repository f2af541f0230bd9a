#include "ZuvedovIdovev/layout/charts/c4layout.h"

#include "ZuvedovIdovev/layout/rowchannelrouting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

const QString ellipsis = QStringLiteral("…");

// Box text and height of one element before placement.
struct Content
{
    QString stereotype;
    QList<QString> titleLines;
    QList<QString> detailLines;
    bool isPerson = false;
    bool external = false;
    int colorIndex = 0;
    double height = 0;
};

// The largest count in [1, count] for which `fits` holds, or 1 when none does; `fits` must turn
// false at most once as the count grows.
qsizetype largestFitting(qsizetype count, const std::function<bool(qsizetype)> &fits)
{
    qsizetype low = 1;
    qsizetype high = count;
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

C4LineHeights c4LineHeights()
{
    const double s = effectiveTextScale();
    return {13 * s, 16 * s, 13 * s};
}

QString c4Stereotype(const C4Diagram::Element &element)
{
    QString kind;
    switch (element.kind) {
    case C4Diagram::ElementKind::person: kind = QStringLiteral("Person"); break;
    case C4Diagram::ElementKind::system: kind = QStringLiteral("System"); break;
    case C4Diagram::ElementKind::container: kind = QStringLiteral("Container"); break;
    case C4Diagram::ElementKind::component: kind = QStringLiteral("Component"); break;
    }
    return QStringLiteral("«") + (element.external ? QStringLiteral("External ") : QString()) + kind
           + QStringLiteral("»");
}

QList<QString> wrapC4Text(const QString &text, double fontSize, double width, qsizetype lineLimit,
                          const TextMeasure &measure)
{
    lineLimit = std::max<qsizetype>(lineLimit, 1);
    const QList<QString> words = text.split(u' ', Qt::SkipEmptyParts);
    QList<QString> lines;
    QString current;
    bool stopped = false;
    for (const QString &word : words) {
        if (current.isEmpty()) {
            current = word;
            continue;
        }
        const QString candidate = current + u' ' + word;
        if (measure(candidate, fontSize).width() <= width) {
            current = candidate;
            continue;
        }
        lines.append(current);
        current = word;
        if (lines.size() >= lineLimit) {
            stopped = true;
            break;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    if (!stopped)
        return lines;

    const auto fitsWithEllipsis = [&](const QString &candidate) {
        return measure(candidate + ellipsis, fontSize).width() <= width;
    };
    const QList<QString> lastWords = lines[lineLimit - 1].split(u' ', Qt::SkipEmptyParts);
    const qsizetype wordCount = largestFitting(lastWords.size(), [&](qsizetype count) {
        return fitsWithEllipsis(lastWords.mid(0, count).join(u' '));
    });
    const QString joined = lastWords.mid(0, wordCount).join(u' ');
    const qsizetype characters = largestFitting(joined.size(), [&](qsizetype count) {
        return fitsWithEllipsis(joined.left(count));
    });
    lines.resize(lineLimit - 1);
    lines.append(joined.left(characters) + ellipsis);
    return lines;
}

QHash<QString, qsizetype> firstIndexByKey(const QList<std::pair<QString, qsizetype>> &pairs)
{
    QHash<QString, qsizetype> result;
    for (const auto &[key, value] : pairs) {
        if (!result.contains(key))
            result.insert(key, value);
    }
    return result;
}

C4Pass layoutC4Pass(const std::optional<QString> &title, const QList<C4Diagram::Element> &elements,
                    const QList<C4Diagram::Relation> &relations, const TextMeasure &measure,
                    qsizetype titleLineLimit, qsizetype detailLineLimit)
{
    const double s = effectiveTextScale();
    const double boxWidth = 176 * s;
    const double textWidth = boxWidth - 20;
    const C4LineHeights heights = c4LineHeights();
    const double rowGap = 62 * s;
    const double columnGap = 26;
    constexpr qsizetype rowCapacity = 6;
    const double titleBand = title ? 24 * s + 16 + 12 : 28;

    QList<Content> contents;
    for (const C4Diagram::Element &element : elements) {
        Content content;
        content.titleLines = wrapC4Text(element.label, 12, textWidth, titleLineLimit, measure);
        if (element.technology && !element.technology->isEmpty())
            content.detailLines.append(u'[' + *element.technology + u']');
        if (element.descr && !element.descr->isEmpty()) {
            const qsizetype limit = std::max<qsizetype>(detailLineLimit - content.detailLines.size(), 1);
            content.detailLines += wrapC4Text(*element.descr, 10.5, textWidth, limit, measure);
        }
        const double detailBlock = content.detailLines.isEmpty()
                                       ? 0
                                       : double(content.detailLines.size()) * heights.detail + 4;
        content.height = double(std::max<qsizetype>(content.titleLines.size(), 1)) * heights.title
                         + (heights.stereotype + 10 + 3) + detailBlock + 10;
        content.stereotype = c4Stereotype(element);
        if (content.titleLines.isEmpty())
            content.titleLines = {element.label};
        content.isPerson = element.kind == C4Diagram::ElementKind::person;
        content.external = element.external;
        content.colorIndex = int(element.kind);
        contents.append(content);
    }

    QList<std::pair<QString, qsizetype>> aliasPairs;
    for (qsizetype i = 0; i < elements.size(); ++i)
        aliasPairs.append({elements[i].alias, i});
    const QHash<QString, qsizetype> aliases = firstIndexByKey(aliasPairs);

    QList<std::pair<qsizetype, qsizetype>> pairs;
    for (const C4Diagram::Relation &relation : relations) {
        const qsizetype from = aliases.value(relation.from, -1);
        const qsizetype to = aliases.value(relation.to, -1);
        if (from >= 0 && to >= 0 && from != to)
            pairs.append({from, to});
    }
    QList<QString> nodeNames;
    for (qsizetype i = 0; i < elements.size(); ++i)
        nodeNames.append(QString::number(i));
    QList<IdPair> namedPairs;
    for (const auto &[from, to] : pairs)
        namedPairs.append({QString::number(from), QString::number(to)});
    const QSet<qsizetype> back = backEdgeIndices(nodeNames, namedPairs);

    const qsizetype n = elements.size();
    QList<qsizetype> rank(n, 0);
    QList<std::pair<qsizetype, qsizetype>> forward;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!back.contains(i))
            forward.append(pairs[i]);
    }
    if (!forward.isEmpty()) {
        for (qsizetype pass = 0; pass < std::max<qsizetype>(n, 1); ++pass) {
            bool changed = false;
            for (const auto &[a, b] : forward) {
                if (rank[b] < rank[a] + 1 && rank[a] + 1 <= n) {
                    rank[b] = rank[a] + 1;
                    changed = true;
                }
            }
            if (!changed)
                break;
        }
    }

    const qsizetype largestRank = n == 0 ? 0 : *std::max_element(rank.cbegin(), rank.cend());
    QList<QList<qsizetype>> byRank(largestRank + 1);
    for (qsizetype i = 0; i < n; ++i)
        byRank[rank[i]].append(i);
    QList<QList<qsizetype>> rows;
    for (const QList<qsizetype> &members : byRank) {
        for (qsizetype start = 0; start < members.size(); start += rowCapacity)
            rows.append(members.mid(start, rowCapacity));
    }
    if (rows.isEmpty())
        rows.append(QList<qsizetype>());

    qsizetype columns = 0;
    for (const QList<qsizetype> &row : rows)
        columns = std::max(columns, row.size());
    double baseWidth = std::max(220.0, double(columns) * boxWidth + double(columns - 1) * columnGap + 32);
    if (title)
        baseWidth = std::max(baseWidth, measure(*title, 12.5).width() + 32);

    QList<qsizetype> rowOf(n, 0);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (const qsizetype element : rows[r])
            rowOf[element] = r;
    // A gap holding many relation runs grows so that each run keeps its own track.
    const QList<qsizetype> loads = c4ChannelLoads(relations, aliases, rowOf, rows.size());
    QList<QRectF> frames(n);
    double y = titleBand;
    double lastBottom = titleBand;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<qsizetype> &row = rows[r];
        const double k = double(row.size());
        double x = (baseWidth - ((k - 1) * columnGap + k * boxWidth)) / 2;
        double rowHeight = 0;
        for (const qsizetype element : row) {
            frames[element] = QRectF(x, y, boxWidth, contents[element].height);
            rowHeight = std::max(rowHeight, contents[element].height);
            x += boxWidth + columnGap;
        }
        lastBottom = y + rowHeight;
        y += rowHeight + std::max(rowGap, double(loads.value(r) + 1) * c4TrackSpacing());
    }

    const C4Routing routing = routeC4Relations(relations, aliases, frames, rowOf, rows, baseWidth, s, measure);
    C4Pass pass;
    pass.layout.title = title;
    for (qsizetype i = 0; i < n; ++i) {
        const Content &content = contents[i];
        pass.layout.boxes.append({routing.frames[i], content.stereotype, content.titleLines,
                                  content.detailLines, content.isPerson, content.external,
                                  content.colorIndex});
    }
    pass.layout.edges = routing.edges;
    pass.naturalHeight = std::max(lastBottom + 16, routing.bottom);
    const double width = baseWidth + routing.leftMargin + routing.rightMargin;
    pass.layout.size = {std::clamp(width, 1.0, 3999.0), std::clamp(pass.naturalHeight, 1.0, 3999.0)};
    return pass;
}

C4Layout layoutC4(const std::optional<QString> &title, const QList<C4Diagram::Element> &elements,
                  const QList<C4Diagram::Relation> &relations, const TextMeasure &measure)
{
    constexpr std::pair<qsizetype, qsizetype> limits[] = {{4, 12}, {3, 6}, {2, 3}};
    C4Pass pass;
    for (const auto &[titleLimit, detailLimit] : limits) {
        pass = layoutC4Pass(title, elements, relations, measure, titleLimit, detailLimit);
        if (pass.naturalHeight <= 3999)
            break;
    }
    return pass.layout;
}

namespace {

struct C4Plan
{
    qsizetype f = 0;
    qsizetype t = 0;
    qsizetype rf = 0;
    qsizetype rt = 0;
    std::optional<QString> label;
};

QList<C4Plan> c4Plans(const QList<C4Diagram::Relation> &relations, const QHash<QString, qsizetype> &aliases,
                    const QList<qsizetype> &rowOf)
{
    QList<C4Plan> plans;
    for (const C4Diagram::Relation &relation : relations) {
        const qsizetype from = aliases.value(relation.from, -1);
        const qsizetype to = aliases.value(relation.to, -1);
        if (from < 0 || to < 0 || from == to || from >= rowOf.size() || to >= rowOf.size())
            continue;
        QString label = relation.label;
        if (relation.technology) {
            if (label.isEmpty())
                label = u'[' + *relation.technology + u']';
            else
                label += QStringLiteral(" [") + *relation.technology + u']';
        }
        plans.append({from, to, rowOf[from], rowOf[to],
                      label.isEmpty() ? std::nullopt : std::optional<QString>(label)});
    }
    return plans;
}

bool isLongC4Plan(const C4Plan &plan) { return std::abs(plan.rf - plan.rt) > 1; }

} // namespace

double c4TrackSpacing() { return 20 * effectiveTextScale(); }

QList<qsizetype> c4ChannelLoads(const QList<C4Diagram::Relation> &relations,
                                const QHash<QString, qsizetype> &aliases, const QList<qsizetype> &rowOf,
                                qsizetype rowCount)
{
    QList<qsizetype> loads(std::max<qsizetype>(rowCount, 0), 0);
    for (const C4Plan &plan : c4Plans(relations, aliases, rowOf))
        for (const qsizetype channel : rowChannels(plan.rf, plan.rt))
            if (channel >= 0 && channel < loads.size())
                ++loads[channel];
    return loads;
}

C4Routing routeC4Relations(const QList<C4Diagram::Relation> &relations,
                           const QHash<QString, qsizetype> &aliases, const QList<QRectF> &frames,
                           const QList<qsizetype> &rowOf, const QList<QList<qsizetype>> &rows,
                           double baseWidth, double s, const TextMeasure &measure)
{
    const QList<C4Plan> plans = c4Plans(relations, aliases, rowOf);

    // Long plans take side lanes, numbered per side in plan order.
    QList<int> side(plans.size(), 0); // -1 left, 1 right, 0 short
    QList<qsizetype> lane(plans.size(), 0);
    qsizetype leftLanes = 0;
    qsizetype rightLanes = 0;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const C4Plan &plan = plans[i];
        if (!isLongC4Plan(plan))
            continue;
        const double mean = (frames[plan.f].center().x() + frames[plan.t].center().x()) / 2;
        if (baseWidth / 2 > mean) {
            side[i] = -1;
            lane[i] = leftLanes++;
        } else {
            side[i] = 1;
            lane[i] = rightLanes++;
        }
    }
    C4Routing routing;
    routing.leftMargin = leftLanes > 0 ? 16 * double(leftLanes) + 12 : 0;
    routing.rightMargin = rightLanes > 0 ? 16 * double(rightLanes) + 12 : 0;
    routing.frames = frames;
    if (routing.leftMargin > 0) {
        for (QRectF &frame : routing.frames)
            frame.translate(routing.leftMargin, 0);
    }
    const double finalWidth = baseWidth + routing.leftMargin + routing.rightMargin;
    const auto laneX = [&](qsizetype i) {
        return side[i] < 0 ? 10 + 16 * double(lane[i]) : finalWidth - 10 - 16 * double(lane[i]);
    };

    QList<RowRelation> routed;
    for (qsizetype i = 0; i < plans.size(); ++i)
        routed.append({plans[i].f, plans[i].t, side[i] != 0 ? std::optional<double>(laneX(i)) : std::nullopt,
                       plans[i].label});
    RowRoutingStyle style;
    style.portStep = 28 * s;
    style.trackSpacing = c4TrackSpacing();
    const RowRouting rowRouting
        = routeRowRelations(routing.frames, rowOf, rows.size(), routed, finalWidth, style, measure);
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const RowRoute &route = rowRouting.routes[i];
        routing.edges.append({route.points, plans[i].label, route.labelPoint});
    }
    routing.bottom = rowRouting.bottom;
    return routing;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
