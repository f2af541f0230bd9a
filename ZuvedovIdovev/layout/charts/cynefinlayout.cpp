#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"

#include "ZuvedovIdovev/layout/charts/chartsupport.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

double cynefinScale()
{
    return effectiveTextScale();
}

QPointF cynefinAnchor(CynefinDiagram::Domain domain, const QList<CynefinLayout::Quadrant> &quadrants,
                      const QRectF &area)
{
    if (domain != CynefinDiagram::Domain::confusion) {
        const QString name = CynefinDiagram::rawValue(domain);
        for (const CynefinLayout::Quadrant &quadrant : quadrants) {
            if (quadrant.domain == name)
                return quadrant.frame.center();
        }
    }
    return area.center();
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

    for (const CynefinDiagram::Transition &model : transitions) {
        const QPointF p = cynefinAnchor(model.from, layout.quadrants, area);
        const QPointF q = cynefinAnchor(model.to, layout.quadrants, area);
        QPointF a = p + 0.3 * (q - p);
        QPointF b = p + 0.7 * (q - p);
        if (model.from != Domain::confusion && model.to != Domain::confusion) {
            const QPointF v = (a + b) / 2 - area.center();
            const double length = std::max(std::hypot(v.x(), v.y()), 0.001);
            const QPointF push = v / length * (0.3 * std::min(w, h));
            a += push;
            b += push;
        }
        layout.transitions.append(
            {a, b, model.label, QPointF((a.x() + b.x()) / 2, (a.y() + b.y()) / 2 - 10 * s)});
    }
    layout.size = {area.right() + 14, area.bottom() + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
