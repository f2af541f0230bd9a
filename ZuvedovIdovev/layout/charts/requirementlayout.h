#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/requirementdiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A placed requirement diagram: one box per requirement and element in a grid of up to three
// columns, and relations routed through the gaps, labelled with their kind.
struct RequirementLayout
{
    struct Box
    {
        QRectF frame;
        QString stereotype;
        QString name;
        QList<QString> detailLines;
        bool isElement = false;
        int colorIndex = 0;
    };
    struct Edge
    {
        // 2, 4 or 6 points.
        QList<QPointF> points;
        QString label;
        // The centre of the label, on the relation's run into its target.
        QPointF labelPoint;
    };

    QSizeF size;
    // The requirements, then the elements.
    QList<Box> boxes;
    QList<Edge> edges;
};

namespace DiagramLayoutEngine {

RequirementLayout layoutRequirement(const RequirementDiagram &diagram, const TextMeasure &measure);

struct RequirementLineHeights
{
    double stereotype = 0;
    double name = 0;
    double detail = 0;
};
RequirementLineHeights requirementLineHeights();

// Greedy wrap at 10.5 points into at most `lineLimit` lines; the last line may hold only the word
// that did not fit, and the rest is dropped.
QList<QString> wrapDetailText(const QString &text, qsizetype lineLimit, double wrapWidth,
                              const TextMeasure &measure);

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
