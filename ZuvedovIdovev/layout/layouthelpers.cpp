#include "ZuvedovIdovev/layout/layouthelpers.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

double titleCenterY() { return 14 * effectiveTextScale(); }

std::optional<QPointF> frameCenter(const QString &id, const QHash<QString, QRectF> &frames)
{
    const auto it = frames.constFind(id);
    if (it == frames.constEnd())
        return std::nullopt;
    return DiagramGeometry::center(*it);
}

bool isRowObstacle(const QString &id, const QRectF &frame, const RowRun &run)
{
    if (run.chain.isEmpty() || id == run.chain.first() || id == run.chain.last())
        return false;
    if (run.excluded.contains(id))
        return false;
    if (std::abs(DiagramGeometry::midY(frame) - DiagramGeometry::midY(run.reference)) >= 1)
        return false;
    return DiagramGeometry::minX(frame) < run.hiX - 2 && DiagramGeometry::maxX(frame) > run.loX + 2;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
