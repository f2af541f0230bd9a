#include "ZuvedovIdovev/layout/charts/journeylayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

JourneyLayout layoutJourney(const UserJourney &journey, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    JourneyLayout layout;
    layout.title = journey.title;
    layout.scoreDiameter = 22 * s;
    double y = journey.title ? 26 * s + 14 : 14;

    QList<QString> actors;
    double labelColumn = 80;
    double actorsColumn = 0;
    if (!journey.tasks.isEmpty()) {
        labelColumn = 60;
        for (const UserJourney::Task &task : journey.tasks) {
            actors.append(task.actors.join(QStringLiteral(", ")));
            labelColumn = std::max(labelColumn, measure(task.label, 10.5).width());
            actorsColumn = std::max(actorsColumn, measure(actors.last(), 10.5).width());
        }
    }
    labelColumn = std::min(labelColumn, 320 * s);
    actorsColumn = std::min(actorsColumn, 360 * s);

    const double circleX = 22 + 11 * s;
    const double labelX = 22 + 22 * s + 12;
    const double actorsX = labelX + labelColumn + 20;
    const double width = actorsX + actorsColumn + 14 + 6;
    const double rowHeight = 32 * s;

    QString current;
    std::optional<JourneyLayout::SectionBand> open;
    const auto closeBand = [&] {
        if (!open)
            return;
        open->frame.setWidth(width - 28);
        open->frame.setHeight(y - open->frame.top());
        layout.sections.append(*open);
        open.reset();
    };
    for (qsizetype i = 0; i < journey.tasks.size(); ++i) {
        const UserJourney::Task &task = journey.tasks[i];
        if (task.section != current) {
            closeBand();
            if (!task.section.isEmpty()) {
                const qsizetype listed = journey.sections.indexOf(task.section);
                open = JourneyLayout::SectionBand{task.section, QRectF(14, y, 0, 0),
                                                  listed < 0 ? 0 : int(listed)};
                y += 22 * s;
            }
            current = task.section;
        }
        const double centerY = y + rowHeight / 2;
        layout.tasks.append({task.label, QPointF(labelX, centerY), task.score,
                             QPointF(circleX, centerY), actors[i], QPointF(actorsX, centerY)});
        y += rowHeight;
    }
    closeBand();
    layout.size = {width, y + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
