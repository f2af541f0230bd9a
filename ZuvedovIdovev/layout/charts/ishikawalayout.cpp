#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

IshikawaLayout layoutIshikawa(const IshikawaDiagram &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    qsizetype most = 0;
    double twigRoom = 0;
    bool anySubCause = false;
    for (const IshikawaDiagram::Cause &cause : diagram.causes) {
        most = std::max(most, cause.subCauses.size());
        for (const QString &sub : cause.subCauses) {
            twigRoom = std::max(twigRoom, measure(sub, 10.5).width());
            anySubCause = true;
        }
    }
    if (!anySubCause)
        twigRoom = 60;
    const double base = diagram.causes.isEmpty() ? 46 : 46 + 26 * double(most);
    const double length = s * std::max(base, 88.0);
    const double run = 0.58 * length;
    const double column = std::max(run / 2 + twigRoom + 42, 150.0);

    QList<qsizetype> aboveCauses;
    QList<qsizetype> belowCauses;
    for (qsizetype i = 0; i < diagram.causes.size(); ++i)
        (i % 2 == 0 ? aboveCauses : belowCauses).append(i);
    const double m = double(std::max(aboveCauses.size(), belowCauses.size()));

    IshikawaLayout layout;
    const double spineY = length + 18 * s + 16;
    layout.spineStart = {20, spineY};
    layout.spineEnd = {20 + m * column + 40, spineY};
    layout.problem = diagram.problem;
    layout.headFrame = QRectF(layout.spineEnd.x() + 2, spineY - 34 * s / 2,
                              measure(diagram.problem, 12).width() + 22, 34 * s);

    double width = layout.headFrame.right() + 16;
    const auto addRib = [&](qsizetype cause, qsizetype k, bool above) {
        const IshikawaDiagram::Cause &model = diagram.causes[cause];
        const double foot = 60 + double(k) * column + (above ? 0 : column / 2);
        const double sign = above ? -1 : 1;
        IshikawaLayout::Rib rib;
        rib.label = model.label;
        rib.from = {foot, spineY};
        rib.to = {foot + run, spineY + sign * length};
        rib.labelCenter = {foot + run, spineY + sign * (length + 12 * s)};
        rib.above = above;
        rib.colorIndex = int(cause);
        width = std::max(width, rib.labelCenter.x() + measure(rib.label, 10.5).width() / 2 + 16);
        const double q = double(model.subCauses.size());
        for (qsizetype j = 1; j <= model.subCauses.size(); ++j) {
            const QPointF point = rib.to + (double(j) / (q + 1)) * (rib.from - rib.to);
            const QString &text = model.subCauses[j - 1];
            const double textWidth = measure(text, 10.5).width();
            IshikawaLayout::Twig twig{point, QPointF(point.x() + 16, point.y()), text,
                                      QPointF(point.x() + 16 + 4 + textWidth / 2, point.y())};
            width = std::max(width, twig.labelCenter.x() + textWidth / 2 + 16);
            rib.twigs.append(twig);
        }
        layout.ribs.append(rib);
    };
    for (qsizetype k = 0; k < aboveCauses.size(); ++k)
        addRib(aboveCauses[k], k, true);
    for (qsizetype k = 0; k < belowCauses.size(); ++k)
        addRib(belowCauses[k], k, false);
    layout.size = {width, 18 * s + length + spineY + 16};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
