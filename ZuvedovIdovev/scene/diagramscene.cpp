#include "ZuvedovIdovev/scene/diagramscene.h"

#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/scene/diagramlayoutdispatch.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QJsonArray>

#include <cmath>

namespace ZuvedovIdovev {

namespace {

QJsonArray pointJson(const QPointF &p) { return {p.x(), p.y()}; }
QJsonArray sizeJson(const QSizeF &s) { return {s.width(), s.height()}; }
QJsonArray rectJson(const QRectF &r) { return {pointJson(r.topLeft()), sizeJson(r.size())}; }

using Failure = std::unexpected<QString>;

Failure failure(const QString &path, const QString &what)
{
    return Failure(path + u": " + what);
}

std::expected<std::pair<double, double>, QString> readPair(const QJsonValue &value, const QString &path)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return failure(path, u"expected two numbers"_qs);
    return std::pair{array[0].toDouble(), array[1].toDouble()};
}

std::expected<QRectF, QString> readRect(const QJsonValue &value, const QString &path)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2)
        return failure(path, u"expected [[x, y], [width, height]]"_qs);
    const auto origin = readPair(array[0], path);
    const auto size = readPair(array[1], path);
    if (!origin)
        return Failure(origin.error());
    if (!size)
        return Failure(size.error());
    return QRectF(origin->first, origin->second, size->first, size->second);
}

std::expected<std::optional<QString>, QString> readOptionalText(const QJsonObject &object,
                                                                const QString &key,
                                                                const QString &path)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return failure(path + u'.' + key, u"expected a string"_qs);
    return std::optional<QString>(value.toString());
}

void writeOptional(QJsonObject &object, const QString &key, const std::optional<QString> &text)
{
    if (text)
        object.insert(key, *text);
}

} // namespace

QJsonObject DiagramScene::toJson() const
{
    QJsonArray nodeArray;
    for (const Node &node : nodes)
        nodeArray.append(QJsonObject{{u"id"_qs, node.id},
                                     {u"frame"_qs, rectJson(node.frame)},
                                     {u"isContainer"_qs, node.isContainer}});
    QJsonArray edgeArray;
    for (const Edge &edge : edges) {
        QJsonArray points;
        for (const QPointF &p : edge.polyline)
            points.append(pointJson(p));
        QJsonObject object{{u"polyline"_qs, points}};
        writeOptional(object, u"label"_qs, edge.label);
        edgeArray.append(object);
    }
    QJsonArray labelArray;
    for (const Label &label : labels) {
        QJsonObject object{{u"text"_qs, label.text},
                           {u"frame"_qs, rectJson(label.frame)},
                           {u"backed"_qs, label.backed}};
        if (label.anchorEdge)
            object.insert(u"anchorEdge"_qs, double(*label.anchorEdge));
        labelArray.append(object);
    }
    QJsonObject object{{u"name"_qs, name},
                       {u"size"_qs, sizeJson(size)},
                       {u"nodes"_qs, nodeArray},
                       {u"edges"_qs, edgeArray},
                       {u"labels"_qs, labelArray}};
    writeOptional(object, u"title"_qs, title);
    writeOptional(object, u"accessibilityTitle"_qs, accessibilityTitle);
    writeOptional(object, u"accessibilityDescription"_qs, accessibilityDescription);
    return object;
}

std::expected<DiagramScene, QString> DiagramScene::fromJson(const QJsonObject &object)
{
    DiagramScene scene;
    if (!object.value(u"name"_qs).isString())
        return failure(u"name"_qs, u"missing or not a string"_qs);
    scene.name = object.value(u"name"_qs).toString();
    const auto size = readPair(object.value(u"size"_qs), u"size"_qs);
    if (!size)
        return Failure(size.error());
    scene.size = QSizeF(size->first, size->second);
    for (const char16_t *key : {u"nodes", u"edges", u"labels"})
        if (!object.value(QString::fromUtf16(key)).isArray())
            return failure(QString::fromUtf16(key), u"missing or not an array"_qs);

    const QJsonArray nodes = object.value(u"nodes"_qs).toArray();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QString path = u"nodes[%1]"_qs.arg(i);
        const QJsonObject node = nodes[i].toObject();
        if (!nodes[i].isObject() || !node.value(u"id"_qs).isString()
            || !node.value(u"isContainer"_qs).isBool())
            return failure(path, u"needs \"id\", \"frame\" and \"isContainer\""_qs);
        const auto frame = readRect(node.value(u"frame"_qs), path + u".frame");
        if (!frame)
            return Failure(frame.error());
        scene.nodes.append({node.value(u"id"_qs).toString(), *frame,
                            node.value(u"isContainer"_qs).toBool(), false});
    }
    const QJsonArray edges = object.value(u"edges"_qs).toArray();
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const QString path = u"edges[%1]"_qs.arg(i);
        const QJsonObject edge = edges[i].toObject();
        if (!edges[i].isObject() || !edge.value(u"polyline"_qs).isArray())
            return failure(path, u"needs \"polyline\""_qs);
        Edge read;
        for (const QJsonValue &point : edge.value(u"polyline"_qs).toArray()) {
            const auto pair = readPair(point, path + u".polyline");
            if (!pair)
                return Failure(pair.error());
            read.polyline.append({pair->first, pair->second});
        }
        const auto label = readOptionalText(edge, u"label"_qs, path);
        if (!label)
            return Failure(label.error());
        read.label = *label;
        scene.edges.append(read);
    }
    const QJsonArray labels = object.value(u"labels"_qs).toArray();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString path = u"labels[%1]"_qs.arg(i);
        const QJsonObject label = labels[i].toObject();
        if (!labels[i].isObject() || !label.value(u"text"_qs).isString()
            || !label.value(u"backed"_qs).isBool())
            return failure(path, u"needs \"text\", \"frame\" and \"backed\""_qs);
        const auto frame = readRect(label.value(u"frame"_qs), path + u".frame");
        if (!frame)
            return Failure(frame.error());
        Label read{label.value(u"text"_qs).toString(), *frame, std::nullopt,
                   label.value(u"backed"_qs).toBool()};
        const QJsonValue anchor = label.value(u"anchorEdge"_qs);
        if (!anchor.isUndefined() && !anchor.isNull()) {
            const double value = anchor.toDouble(0.5);
            if (!anchor.isDouble() || value != std::trunc(value) || std::abs(value) > 9.0e15)
                return failure(path + u".anchorEdge", u"expected an integer"_qs);
            read.anchorEdge = qint64(value);
        }
        scene.labels.append(read);
    }
    for (auto [key, field] : {std::pair{u"title"_qs, &scene.title},
                              std::pair{u"accessibilityTitle"_qs, &scene.accessibilityTitle},
                              std::pair{u"accessibilityDescription"_qs,
                                        &scene.accessibilityDescription}}) {
        const auto text = readOptionalText(object, key, QString());
        if (!text)
            return Failure(text.error());
        *field = *text;
    }
    return scene;
}

DiagramScene DiagramScene::buildForKind(const MermaidDiagram &diagram, const DiagramSpacing &spacing,
                                        const TextMeasure &measure)
{
    struct Builders
    {
        const TextMeasure &measure;
        DiagramScene operator()(const FlowchartLayout &l) const { return fromFlowchartLayout(l, measure); }
        DiagramScene operator()(const SequenceLayout &l) const { return fromSequenceLayout(l, measure); }
        DiagramScene operator()(const PieLayout &l) const { return fromPieLayout(l, measure); }
        DiagramScene operator()(const ClassLayout &l) const { return fromClassLayout(l, measure); }
        DiagramScene operator()(const ERLayout &l) const { return fromERLayout(l, measure); }
        DiagramScene operator()(const StateLayout &l) const { return fromStateLayout(l, measure); }
        DiagramScene operator()(const GanttLayout &l) const { return fromGanttLayout(l, measure); }
        DiagramScene operator()(const TimelineLayout &l) const { return fromTimelineLayout(l, measure); }
        DiagramScene operator()(const MindmapLayout &l) const { return fromMindmapLayout(l); }
        DiagramScene operator()(const JourneyLayout &l) const { return fromJourneyLayout(l, measure); }
        DiagramScene operator()(const QuadrantLayout &l) const { return fromQuadrantLayout(l, measure); }
        DiagramScene operator()(const PacketLayout &l) const { return fromPacketLayout(l); }
        DiagramScene operator()(const XYChartLayout &l) const { return fromXYChartLayout(l, measure); }
        DiagramScene operator()(const KanbanLayout &l) const { return fromKanbanLayout(l); }
        DiagramScene operator()(const RadarLayout &l) const { return fromRadarLayout(l, measure); }
        DiagramScene operator()(const TreemapLayout &l) const { return fromTreemapLayout(l, measure); }
        DiagramScene operator()(const TreeViewLayout &l) const { return fromTreeViewLayout(l, measure); }
        DiagramScene operator()(const VennLayout &l) const { return fromVennLayout(l, measure); }
        DiagramScene operator()(const CynefinLayout &l) const { return fromCynefinLayout(l, measure); }
        DiagramScene operator()(const WardleyLayout &l) const { return fromWardleyLayout(l, measure); }
        DiagramScene operator()(const IshikawaLayout &l) const { return fromIshikawaLayout(l, measure); }
        DiagramScene operator()(const EventModelingLayout &l) const { return fromEventModelingLayout(l, measure); }
        DiagramScene operator()(const SwimlaneLayout &l) const { return fromSwimlaneLayout(l, measure); }
        DiagramScene operator()(const GitGraphLayout &l) const { return fromGitGraphLayout(l, measure); }
        DiagramScene operator()(const SankeyLayout &l) const { return fromSankeyLayout(l, measure); }
        DiagramScene operator()(const RequirementLayout &l) const { return fromRequirementLayout(l, measure); }
        DiagramScene operator()(const ZenUMLLayout &l) const { return fromZenUMLLayout(l, measure); }
        DiagramScene operator()(const C4Layout &l) const { return fromC4Layout(l, measure); }
        DiagramScene operator()(const ArchitectureLayout &l) const { return fromArchitectureLayout(l, measure); }
        DiagramScene operator()(const BlockLayout &l) const { return fromBlockLayout(l, measure); }
    };
    return DiagramLayoutEngine::layoutAndBuild<DiagramScene>(diagram, measure, spacing,
                                                             Builders{measure}, DiagramScene{});
}

DiagramScene DiagramScene::addTitleLabel(const MermaidDiagram &diagram, const DiagramSpacing &spacing,
                                         const TextMeasure &measure)
{
    DiagramScene scene = buildForKind(diagram, spacing, measure);
    const std::optional<QString> title = diagram.titleText();
    if (!title || title->isEmpty())
        return scene;
    for (const Label &label : scene.labels)
        if (label.text == *title && label.frame.top() < 26)
            return scene;
    const double w = measure ? measure(*title, 12.5).width() : 0;
    const double s = effectiveTextScale();
    scene.labels.append({*title, QRectF(scene.size.width() / 2 - w / 2, 7 * s, w, 14 * s),
                         std::nullopt, false});
    return scene;
}

DiagramScene DiagramScene::build(const MermaidDiagram &diagram, const DiagramSpacing &spacing,
                                 const TextMeasure &measure)
{
    return DiagramLayoutEngine::withSpacingTextScale(spacing, measure, [&](const TextMeasure &m) {
        return addTitleLabel(diagram, spacing, m);
    });
}

DiagramScene DiagramScene::build(const MermaidDiagram &diagram, const TextMeasure &measure)
{
    return build(diagram, DiagramSpacing::defaultSpacing(), measure);
}

DiagramScene DiagramScene::buildWithMetadata(const MermaidDiagram &diagram,
                                             const DiagramMetadata &metadata,
                                             const TextMeasure &measure)
{
    DiagramScene scene = build(diagram, DiagramSpacing::defaultSpacing(), measure);
    if (metadata.title || metadata.accessibilityTitle || metadata.accessibilityDescription) {
        scene.title = metadata.title;
        scene.accessibilityTitle = metadata.accessibilityTitle;
        scene.accessibilityDescription = metadata.accessibilityDescription;
    }
    return scene;
}

} // namespace ZuvedovIdovev
