#pragma once

#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace ZuvedovIdovev {

class MermaidDiagram;
struct DiagramMetadata;
struct FlowchartLayout;
struct StateLayout;
struct ClassLayout;
struct ERLayout;
struct BlockLayout;
struct ArchitectureLayout;
struct C4Layout;
struct RequirementLayout;
struct SequenceLayout;
struct ZenUMLLayout;
struct GanttLayout;
struct TimelineLayout;
struct JourneyLayout;
struct GitGraphLayout;
struct PieLayout;
struct QuadrantLayout;
struct XYChartLayout;
struct RadarLayout;
struct PacketLayout;
struct MindmapLayout;
struct TreeViewLayout;
struct TreemapLayout;
struct IshikawaLayout;
struct CynefinLayout;
struct VennLayout;
struct WardleyLayout;
struct KanbanLayout;
struct SwimlaneLayout;
struct EventModelingLayout;
struct SankeyLayout;

// The geometric summary of one laid-out diagram, for checking layouts: node frames, connector
// polylines and text rectangles on the canvas. No colours, fonts or shapes.
struct DiagramScene
{
    struct Node
    {
        QString id;
        QRectF frame;
        bool isContainer = false;
        bool isDecision = false;
    };
    struct Edge
    {
        QList<QPointF> polyline;
        std::optional<QString> label;
        // The ends that draw an arrowhead, whose length a label on the run leaves free. A scene
        // read from its coded form, which does not carry them, has one at its end only.
        bool arrowAtStart = false;
        bool arrowAtEnd = true;
    };
    struct Label
    {
        QString text;
        QRectF frame;
        std::optional<qint64> anchorEdge;
        bool backed = false;
    };

    QString name;
    QSizeF size;
    QList<Node> nodes;
    QList<Edge> edges;
    QList<Label> labels;
    std::optional<QString> title;
    std::optional<QString> accessibilityTitle;
    std::optional<QString> accessibilityDescription;

    // The JSON object with the keys "name", "size", "nodes", "edges", "labels" and the optional
    // texts; a node writes no "isDecision" and reads back without it.
    QJsonObject toJson() const;
    static std::expected<DiagramScene, QString> fromJson(const QJsonObject &object);

    // Lays the diagram out under the spacing (its text scale bound) and builds its kind's scene,
    // with a title label where the builder placed none.
    static DiagramScene build(const MermaidDiagram &diagram, const DiagramSpacing &spacing,
                              const TextMeasure &measure);
    static DiagramScene build(const MermaidDiagram &diagram, const TextMeasure &measure);
    // As build() with the default spacing, then the three texts of the metadata when it has any.
    static DiagramScene buildWithMetadata(const MermaidDiagram &diagram,
                                          const DiagramMetadata &metadata,
                                          const TextMeasure &measure);
    static DiagramScene buildForKind(const MermaidDiagram &diagram, const DiagramSpacing &spacing,
                                     const TextMeasure &measure);
    static DiagramScene addTitleLabel(const MermaidDiagram &diagram, const DiagramSpacing &spacing,
                                      const TextMeasure &measure);

    static DiagramScene fromFlowchartLayout(const FlowchartLayout &layout, const TextMeasure &measure);
    // Character-cell widths (7 per character of the longest line) for the terminal output.
    static DiagramScene fromFlowchartLayoutFixedWidth(const FlowchartLayout &layout);
    static DiagramScene fromStateLayout(const StateLayout &layout, const TextMeasure &measure);
    static DiagramScene fromClassLayout(const ClassLayout &layout, const TextMeasure &measure);
    static DiagramScene fromERLayout(const ERLayout &layout, const TextMeasure &measure);
    static DiagramScene fromBlockLayout(const BlockLayout &layout, const TextMeasure &measure);
    static DiagramScene fromArchitectureLayout(const ArchitectureLayout &layout, const TextMeasure &measure);
    static DiagramScene fromC4Layout(const C4Layout &layout, const TextMeasure &measure);
    static DiagramScene fromRequirementLayout(const RequirementLayout &layout, const TextMeasure &measure);
    static DiagramScene fromSequenceLayout(const SequenceLayout &layout, const TextMeasure &measure);
    static DiagramScene fromZenUMLLayout(const ZenUMLLayout &layout, const TextMeasure &measure);
    static DiagramScene fromGanttLayout(const GanttLayout &layout, const TextMeasure &measure);
    static DiagramScene fromTimelineLayout(const TimelineLayout &layout, const TextMeasure &measure);
    static DiagramScene fromJourneyLayout(const JourneyLayout &layout, const TextMeasure &measure);
    static DiagramScene fromGitGraphLayout(const GitGraphLayout &layout, const TextMeasure &measure);
    static DiagramScene fromPieLayout(const PieLayout &layout, const TextMeasure &measure);
    static DiagramScene fromQuadrantLayout(const QuadrantLayout &layout, const TextMeasure &measure);
    static DiagramScene fromXYChartLayout(const XYChartLayout &layout, const TextMeasure &measure);
    static DiagramScene fromRadarLayout(const RadarLayout &layout, const TextMeasure &measure);
    static DiagramScene fromPacketLayout(const PacketLayout &layout);
    static DiagramScene fromMindmapLayout(const MindmapLayout &layout);
    static DiagramScene fromTreeViewLayout(const TreeViewLayout &layout, const TextMeasure &measure);
    static DiagramScene fromTreemapLayout(const TreemapLayout &layout, const TextMeasure &measure);
    static DiagramScene fromIshikawaLayout(const IshikawaLayout &layout, const TextMeasure &measure);
    static DiagramScene fromCynefinLayout(const CynefinLayout &layout, const TextMeasure &measure);
    static DiagramScene fromVennLayout(const VennLayout &layout, const TextMeasure &measure);
    static DiagramScene fromWardleyLayout(const WardleyLayout &layout, const TextMeasure &measure);
    static DiagramScene fromKanbanLayout(const KanbanLayout &layout);
    static DiagramScene fromSwimlaneLayout(const SwimlaneLayout &layout, const TextMeasure &measure);
    static DiagramScene fromEventModelingLayout(const EventModelingLayout &layout, const TextMeasure &measure);
    static DiagramScene fromSankeyLayout(const SankeyLayout &layout, const TextMeasure &measure);

    // The scene node of one treemap cell: "label#d<depth>@<minX>,<minY>" with the coordinates
    // cut to whole numbers ("?" for one that is not finite or does not fit).
    static Node treemapCellNode(const QString &label, const QRectF &frame, int depth, bool isLeaf);
};

} // namespace ZuvedovIdovev
