#pragma once

#include "ZuvedovIdovev/layout/classlayout.h"
#include "ZuvedovIdovev/layout/erlayout.h"
#include "ZuvedovIdovev/layout/statelayout.h"
#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/statediagram.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// One scope of a state diagram, in the scope's own coordinates.
struct StateScopeResult
{
    QList<StateLayout::Node> nodes;
    QList<StateLayout::Container> containers;
    QList<StateLayout::Edge> edges;
    QSizeF size;
};

// State diagrams: composite states laid out inside out, each scope by the box-graph layout;
// transitions between scopes are not drawn. The direction passes through without effect.
StateLayout layoutState(Flowchart::Direction direction, const QList<StateDiagram::Node> &nodes,
                        const QList<StateDiagram::Edge> &edges, const TextMeasure &measure,
                        const DiagramSpacing &spacing);
StateScopeResult layoutStateScope(Flowchart::Direction direction,
                                  const QList<StateDiagram::Node> &nodes,
                                  const QList<StateDiagram::Edge> &edges, int depth,
                                  const TextMeasure &measure, const DiagramSpacing &spacing);

// Class diagrams with generalisations pointing up. The first form expects the caller to have
// made the text scale current; the second binds the spacing's text scale itself.
ClassLayout layoutClassDiagram(const QList<ClassDiagram::Class> &classes,
                               const QList<ClassDiagram::Relation> &relations,
                               const TextMeasure &measure, double scale,
                               std::optional<double> nodeGap, std::optional<double> layerGap,
                               std::optional<double> margin);
ClassLayout layoutClass(const QList<ClassDiagram::Class> &classes,
                        const QList<ClassDiagram::Relation> &relations, const TextMeasure &measure,
                        const DiagramSpacing &spacing);

// Entity-relationship diagrams, relationships laid out as written; the same two forms.
ERLayout layoutERDiagram(const QList<ERDiagram::Entity> &entities,
                         const QList<ERDiagram::Relation> &relations, const TextMeasure &measure,
                         double scale, std::optional<double> nodeGap,
                         std::optional<double> layerGap, std::optional<double> margin);
ERLayout layoutER(const QList<ERDiagram::Entity> &entities,
                  const QList<ERDiagram::Relation> &relations, const TextMeasure &measure,
                  const DiagramSpacing &spacing);

// The text of one entity attribute row: type, two spaces, name, then three spaces and the key
// markers when it has keys.
QString erAttributeRow(const ERDiagram::Attribute &attribute);

// Runs `work` with the spacing's text scale current and the measure scaled by it, when the
// spacing asks for a scale other than the current one; the caller's measure is sanitised.
template<typename Work>
auto withSpacingTextScale(const DiagramSpacing &spacing, const TextMeasure &measure, Work &&work);

} // namespace ZuvedovIdovev::DiagramLayoutEngine

#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace ZuvedovIdovev::DiagramLayoutEngine {

template<typename Work>
auto withSpacingTextScale(const DiagramSpacing &spacing, const TextMeasure &measure, Work &&work)
{
    TextMeasure sane = sanitizedMeasure(measure);
    if (spacing.textScale == DiagramTextScale::current())
        return work(sane);
    DiagramTextScale::Binding binding(spacing.textScale);
    if (spacing.textScale == 1)
        return work(sane);
    const double factor = spacing.textScale;
    return work(TextMeasure([sane, factor](const QString &text, double size) {
        return sane(text, size * factor);
    }));
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
