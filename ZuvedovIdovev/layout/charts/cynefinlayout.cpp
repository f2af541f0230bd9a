#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"

#include "ZuvedovIdovev/layout/charts/chartsupport.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

double cynefinScale()
{
    return effectiveTextScale();
}

CynefinLayout layoutCynefin(const std::optional<QString> &title,
                            const QMap<CynefinDiagram::Domain, QList<QString>> &items,
                            const QList<CynefinDiagram::Transition> &transitions)
{
    using Domain = CynefinDiagram::Domain;
    const double s = cynefinScale();
    const double top = title ? 26 * s + 14 : 14;
    qsizetype most = 0;
    for (const QList<QString> &list : items)
        most = std::max(most, list.size());
    const double w = 250 * s;
    const double h = std::max(64 + 17 * double(most), 150.0) * s;

    struct Cell
    {
        Domain domain;
        int column;
        int row;
        const char16_t *name;
        const char16_t *heuristic;
    };
    static constexpr Cell grid[] = {
        {Domain::complex, 0, 0, u"Complex", u"probe · sense · respond"},
        {Domain::complicated, 1, 0, u"Complicated", u"sense · analyze · respond"},
        {Domain::chaotic, 0, 1, u"Chaotic", u"act · sense · respond"},
        {Domain::clear, 1, 1, u"Clear", u"sense · categorize · respond"},
    };

    CynefinLayout layout;
    layout.title = title;
    for (int position = 0; position < 4; ++position) {
        const Cell &cell = grid[position];
        CynefinLayout::Quadrant quadrant;
        quadrant.domain = CynefinDiagram::rawValue(cell.domain);
        quadrant.name = QString::fromUtf16(cell.name);
        quadrant.heuristic = QString::fromUtf16(cell.heuristic);
        quadrant.frame = QRectF(14 + cell.column * (w + 4), top + cell.row * (h + 4), w, h);
        quadrant.colorIndex = position;
        const QList<QString> texts = items.value(cell.domain);
        for (qsizetype j = 0; j < texts.size(); ++j)
            quadrant.items.append({texts[j], QPointF(quadrant.frame.center().x(),
                                                     quadrant.frame.top() + (17 * double(j) + 52) * s)});
        layout.quadrants.append(quadrant);
    }
    const QRectF area(14, top, 2 * w + 4, 2 * h + 4);
    const double radius = 52 * s;
    layout.centerRadius = radius;
    const QList<QString> confusion = items.value(Domain::confusion);
    if (!confusion.isEmpty()) {
        CynefinLayout::Quadrant center;
        center.domain = QStringLiteral("confusion");
        center.name = QStringLiteral("Confusion");
        center.heuristic = QStringLiteral("break it down");
        center.colorIndex = 4;
        center.frame = QRectF(area.center().x() - radius, area.center().y() - radius, 2 * radius,
                              2 * radius);
        for (qsizetype j = 0; j < std::min<qsizetype>(confusion.size(), 2); ++j)
            center.items.append({confusion[j], QPointF(center.frame.center().x(),
                                                       center.frame.center().y()
                                                           + (15 * double(j) + 18) * s)});
        layout.center = center;
    }

    // Transitions keep off every text. The texts of a quadrant stand in its upper part (its
    // quadrant grows with its list, leaving at least 29 points of its height free below the last
    // item), and the centre's items start 18 below the middle. So an arrow runs in the free band
    // at the bottom of the upper quadrants, in the top strip of the lower ones (above their
    // names), between the two, or, from one lower quadrant to the other, in their bottom band.
    const double middleY = area.center().y();
    const double upperBand = middleY - 2 - 14 * s;
    const double lowerStrip = middleY + 2 + 7;
    const double lowerBand = area.bottom() - 14 * s;
    auto quadrantOf = [&](Domain domain) -> const CynefinLayout::Quadrant * {
        for (const CynefinLayout::Quadrant &quadrant : layout.quadrants)
            if (quadrant.domain == CynefinDiagram::rawValue(domain))
                return &quadrant;
        return nullptr;
    };
    auto lower = [&](Domain domain) { return domain == Domain::chaotic || domain == Domain::clear; };
    for (const CynefinDiagram::Transition &model : transitions) {
        const bool alongLowerBand = lower(model.from) && lower(model.to);
        auto anchor = [&](Domain domain) {
            const CynefinLayout::Quadrant *quadrant = domain == Domain::confusion ? nullptr : quadrantOf(domain);
            if (!quadrant)
                return area.center();
            const double y = !lower(domain) ? upperBand : alongLowerBand ? lowerBand : lowerStrip;
            return QPointF(quadrant->frame.center().x(), y);
        };
        const QPointF p = anchor(model.from);
        const QPointF q = anchor(model.to);
        // Across a side the arrow takes the middle of the way; straight down or up, all of it.
        const bool upright = std::abs(p.x() - q.x()) < 0.5;
        const QPointF a = upright ? p : p + 0.3 * (q - p);
        const QPointF b = upright ? q : p + 0.7 * (q - p);
        layout.transitions.append(
            {a, b, model.label, QPointF((a.x() + b.x()) / 2, (a.y() + b.y()) / 2 - 10 * s)});
    }
    layout.size = {area.right() + 14, area.bottom() + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
