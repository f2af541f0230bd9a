#include "ZuvedovIdovev/layout/layoutentries.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <memory>

namespace ZuvedovIdovev::DiagramLayoutEngine {

double scaledSize7() { return 7 * effectiveTextScale(); }
double scaledSize15() { return 15 * effectiveTextScale(); }
double scaledSize18() { return 18 * effectiveTextScale(); }
double scaledSize20() { return 20 * effectiveTextScale(); }

const QRegularExpression *lineBreakPattern()
{
    static const std::unique_ptr<QRegularExpression> pattern = [] {
        auto made = std::make_unique<QRegularExpression>(QStringLiteral("<br\\b[^>]*>"),
                                                         QRegularExpression::CaseInsensitiveOption);
        return made->isValid() ? std::move(made) : nullptr;
    }();
    return pattern.get();
}

void pushActivation(const QString &participant, double y, ActivationStacks &stacks)
{
    auto &stack = stacks[participant];
    stack.append({y, int(stack.size())});
}

std::optional<Activation> popActivation(QList<Activation> &stack)
{
    if (stack.isEmpty())
        return std::nullopt;
    return stack.takeLast();
}

double nodeExtent(const QString &id, bool first, const QHash<QString, std::pair<double, double>> &table)
{
    const auto extent = table.value(id);
    return first ? extent.first : extent.second;
}

std::optional<QList<QPointF>> cutAtFrame(const QList<QPointF> &points, const QRectF &frame)
{
    using G = DiagramGeometry;
    if (points.isEmpty())
        return std::nullopt;
    const QRectF f = G::standardized(frame);
    if (const auto inner = G::inset(f, 0.01, 0.01); inner) {
        const QPointF p = points.first();
        if (p.x() > G::minX(*inner) && p.x() < G::maxX(*inner) && p.y() > G::minY(*inner) && p.y() < G::maxY(*inner))
            return std::nullopt;
    }
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points[i];
        const double dx = points[i + 1].x() - a.x();
        const double dy = points[i + 1].y() - a.y();
        double entry = 0;
        double exit = 1;
        bool rejected = false;
        const std::pair<double, double> pairs[] = {{-dx, a.x() - G::minX(f)},
                                                   {dx, G::maxX(f) - a.x()},
                                                   {-dy, a.y() - G::minY(f)},
                                                   {dy, G::maxY(f) - a.y()}};
        for (const auto &[p, q] : pairs) {
            if (p == 0) {
                if (q < 0)
                    rejected = true;
            } else if (p < 0) {
                entry = std::max(entry, q / p);
            } else {
                exit = std::min(exit, q / p);
            }
        }
        if (rejected || entry > exit)
            continue;
        if (entry != 0) {
            QList<QPointF> out = points.mid(0, i + 1);
            out.append(a + QPointF(dx, dy) * entry);
            return out;
        }
        if (i > 0)
            return points.mid(0, i + 1);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
