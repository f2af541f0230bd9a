#include "ZuvedovIdovev/layout/charts/vennlayout.h"

#include "ZuvedovIdovev/layout/charts/chartsupport.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

double length(const QPointF &v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

std::optional<VennLayout::RegionLabel> vennRegionLabel(const VennDiagram::Overlap &overlap,
                                                       const QList<VennLayout::Circle> &circles,
                                                       const QList<double> &radii)
{
    if (overlap.ids.isEmpty())
        return std::nullopt;
    QList<bool> named(circles.size(), false);
    QPointF sum;
    for (const QString &id : overlap.ids) {
        const auto found = std::find_if(circles.cbegin(), circles.cend(),
                                        [&](const VennLayout::Circle &c) { return c.id == id; });
        if (found == circles.cend())
            return std::nullopt;
        named[found - circles.cbegin()] = true;
        sum += found->center;
    }
    QPointF o = sum / double(overlap.ids.size());
    const bool someOutside = std::find(named.cbegin(), named.cend(), false) != named.cend();
    if (someOutside && overlap.ids.size() < circles.size()) {
        QPointF t;
        for (qsizetype i = 0; i < circles.size(); ++i) {
            if (!named[i])
                t += o - circles[i].center;
        }
        const double smallest = radii.isEmpty() ? 92 * effectiveTextScale()
                                                : *std::min_element(radii.cbegin(), radii.cend());
        o += t / std::max(length(t), 0.001) * (0.34 * smallest);
    }
    return VennLayout::RegionLabel{overlap.label, o};
}

VennLayout layoutVenn(const VennDiagram &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double base = 92 * s;
    const qsizetype n = diagram.sets.size();
    double mean = 0;
    for (const VennDiagram::SetItem &set : diagram.sets)
        mean += set.size;
    if (n > 0)
        mean /= double(n);

    QList<double> radii;
    for (const VennDiagram::SetItem &set : diagram.sets) {
        const double f = mean > 0 && set.size > 0 ? std::sqrt(set.size / mean) : 0;
        const double factor = !(f > 0.55) ? 0.55 : std::min(f, 1.6);
        radii.append(factor * base);
    }

    QList<QPointF> centers;
    if (n == 1) {
        centers = {{radii[0] + 22, radii[0] + 22}};
    } else if (n == 2) {
        const double d = 0.65 * (radii[0] + radii[1]);
        const double m = std::max(radii[0], radii[1]);
        centers = {{radii[0] + 22, m + 22}, {radii[0] + 22 + d, m + 22}};
    } else if (n == 3) {
        const double h = 22 + radii[0];
        const double second = h + 0.62 * (radii[0] + radii[1]);
        centers = {{h, h}, {second, h}, {(h + second) / 2, h + 0.62 * 0.87 * (radii[0] + radii[2])}};
    } else {
        const double m = radii.isEmpty() ? 0 : *std::max_element(radii.cbegin(), radii.cend());
        double x = 22;
        for (const double r : radii) {
            centers.append({x + r, 22 + m});
            x += 2 * r + 12;
        }
    }

    // The three-set pattern can put a large third or second circle past the left or top margin;
    // everything moves so that no circle starts closer than the margin to the canvas edge.
    double shiftX = 0;
    double shiftY = 0;
    for (qsizetype k = 0; k < n; ++k) {
        shiftX = std::max(shiftX, 22 - (centers[k].x() - radii[k]));
        shiftY = std::max(shiftY, 22 - (centers[k].y() - radii[k]));
    }
    for (QPointF &center : centers)
        center += QPointF(shiftX, shiftY);

    VennLayout layout;
    for (qsizetype k = 0; k < n; ++k) {
        QPointF u;
        for (qsizetype i = 0; i < n; ++i) {
            if (i != k)
                u += centers[k] - centers[i];
        }
        const double offset = n > 1 ? 0.45 * radii[k] : 0;
        const VennDiagram::SetItem &set = diagram.sets[k];
        layout.circles.append({set.id, set.label ? set.label : std::optional<QString>(set.id),
                               centers[k], radii[k], int(k),
                               centers[k] + offset * u / std::max(length(u), 0.001)});
    }
    for (const VennDiagram::Overlap &overlap : diagram.overlaps) {
        if (const auto label = vennRegionLabel(overlap, layout.circles, radii))
            layout.regionLabels.append(*label);
    }
    if (n == 0) {
        layout.size = {44, 44};
    } else {
        double width = 0;
        double height = 0;
        for (const VennLayout::Circle &circle : layout.circles) {
            width = std::max(width, circle.center.x() + circle.radius);
            height = std::max(height, circle.center.y() + circle.radius);
        }
        layout.size = {width + 22, height + 22};
    }
    if (measure && n > 0) {
        // A label pushed outwards can be wider than the margin beyond its circle.
        QList<std::pair<QString, QPointF>> labels;
        for (const VennLayout::Circle &circle : std::as_const(layout.circles))
            if (circle.label && !circle.label->isEmpty())
                labels.append({*circle.label, circle.labelCenter});
        for (const VennLayout::RegionLabel &region : std::as_const(layout.regionLabels))
            labels.append({region.text, region.center});
        constexpr double margin = 8;
        double left = 0, top = 0, right = layout.size.width(), bottom = layout.size.height();
        for (const auto &[text, center] : labels) {
            const QSizeF size = measure(text, 10.5);
            const double w = std::isfinite(size.width()) ? std::max(size.width(), 0.0) : 0;
            const double h = std::max(14.0, std::isfinite(size.height()) ? size.height() : 0);
            left = std::min(left, center.x() - w / 2 - margin);
            right = std::max(right, center.x() + w / 2 + margin);
            top = std::min(top, center.y() - h / 2 - margin);
            bottom = std::max(bottom, center.y() + h / 2 + margin);
        }
        const QPointF shift(-left, -top);
        for (VennLayout::Circle &circle : layout.circles) {
            circle.center += shift;
            circle.labelCenter += shift;
        }
        for (VennLayout::RegionLabel &region : layout.regionLabels)
            region.center += shift;
        layout.size = {right - left, bottom - top};
    }
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
