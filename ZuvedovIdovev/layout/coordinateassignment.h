#pragma once

#include "ZuvedovIdovev/layout/layerordering.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// Centre of every node of the ordered layers along a layer (Brandes-Koepf): four aligned and
// compacted candidates, aligned to the narrowest and averaged by their two middle values.
// Values are relative and may be negative. A node missing from `widths` is 0 wide.
QHash<QString, double> assignCoordinates(const Layers &layers, const QList<IdPair> &edges,
                                         const QHash<QString, double> &widths,
                                         const QSet<QString> &dummies, double gap);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
