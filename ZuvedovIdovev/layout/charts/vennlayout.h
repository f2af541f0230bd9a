#pragma once

#include "ZuvedovIdovev/model/venndiagram.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed Venn diagram: one circle per set in fixed patterns for one to three sets, a row
// otherwise, and a label per declared overlap.
struct VennLayout
{
    struct Circle
    {
        QString id;
        // The set's label, or its id when it has none.
        std::optional<QString> label;
        QPointF center;
        double radius = 0;
        int colorIndex = 0;
        QPointF labelCenter;
    };
    struct RegionLabel
    {
        QString text;
        QPointF center;
    };

    QSizeF size;
    QList<Circle> circles;
    QList<RegionLabel> regionLabels;
};

namespace DiagramLayoutEngine {

// Sets whose size is not positive, or all sets when the mean size is not, are drawn at the
// smallest radius. No circle reaches closer than 22 points to the canvas's left or top edge.
// With a measure, the canvas also grows (and everything moves) so that every circle and region
// label, 10.5 points, lies at least 8 points inside it.
VennLayout layoutVenn(const VennDiagram &diagram, const TextMeasure &measure = {});
std::optional<VennLayout::RegionLabel> vennRegionLabel(const VennDiagram::Overlap &overlap,
                                                       const QList<VennLayout::Circle> &circles,
                                                       const QList<double> &radii);

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
