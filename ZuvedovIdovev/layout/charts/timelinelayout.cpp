#include "ZuvedovIdovev/layout/charts/timelinelayout.h"

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

TimelineLayout layoutTimeline(const Timeline &timeline, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double top = timeline.title ? 14 + 26 * s : 14;
    TimelineLayout layout;
    layout.title = timeline.title;

    double labelColumn = 40;
    double eventWidth = 60;
    if (!timeline.periods.isEmpty()) {
        double widestLabel = 0;
        double widestEvent = 0;
        bool anyEvent = false;
        for (const Timeline::Period &period : timeline.periods) {
            widestLabel = std::max(widestLabel, measure(period.label, 10.5).width());
            for (const QString &event : period.events) {
                widestEvent = std::max(widestEvent, measure(event, 12).width());
                anyEvent = true;
            }
        }
        // Labels are drawn semibold and end 2 points right of the column, which they fill
        // without reaching past the left edge of a section band.
        labelColumn = std::min(120 * s, std::max(32.0, semiboldWidening * widestLabel - 2));
        if (anyEvent)
            eventWidth = std::min(300 * s, std::max(60.0, widestEvent + 20));
    }
    const double spineX = 14 + labelColumn + 12;
    const double eventX = spineX + 16;
    const double eventHeight = 24 * s;
    const double linePitch = 14 * s;
    const double bandWidth = eventX + eventWidth - 14;
    layout.spineX = spineX;
    layout.linePitch = linePitch;
    // Texts wider than their room wrap, and their boxes grow a line pitch per extra line.
    const double labelRoom = (labelColumn + 2) / semiboldWidening;
    const double eventRoom = eventWidth - 20;
    auto heightOf = [&](const QList<QString> &lines) {
        return eventHeight + double(std::max<qsizetype>(lines.size(), 1) - 1) * linePitch;
    };

    double y = top;
    QString current;
    struct OpenBand
    {
        QString name;
        int colorIndex = 0;
        double start = 0;
    };
    std::optional<OpenBand> open;
    for (qsizetype index = 0; index < timeline.periods.size(); ++index) {
        const Timeline::Period &model = timeline.periods[index];
        double content = y;
        if (model.section != current) {
            if (open) {
                layout.sections.append(
                    {open->name, QRectF(14, open->start, bandWidth, (y - 8) - open->start),
                     open->colorIndex});
                open.reset();
            }
            if (!model.section.isEmpty()) {
                const qsizetype listed = timeline.sections.indexOf(model.section);
                open = OpenBand{model.section, listed < 0 ? 0 : int(listed), y};
                content = y + 22 * s;
            }
            current = model.section;
        }
        TimelineLayout::Period period;
        period.label = model.label;
        period.labelPoint = {spineX - 10, content + 12 * s};
        period.dot = {spineX, content + 12 * s};
        period.labelLines = fittedLines(model.label, 10.5, labelRoom, measure);
        const qsizetype listed = model.section.isEmpty() ? -1 : timeline.sections.indexOf(model.section);
        const int colorIndex = listed < 0 ? int(index) : int(listed);
        double eventY = content;
        for (const QString &text : model.events) {
            QList<QString> lines = fittedLines(text, 10.5, eventRoom, measure);
            const double height = heightOf(lines);
            period.events.append({text, QRectF(eventX, eventY, eventWidth, height), colorIndex, std::move(lines)});
            eventY += height + 6;
        }
        if (index == 0)
            layout.spineTop = period.dot.y();
        layout.spineBottom = period.dot.y();
        // A period without events still takes one row; a label of several lines takes its own.
        const double eventsEnd = model.events.isEmpty() ? content + eventHeight : eventY - 6;
        y = std::max(eventsEnd, content + heightOf(period.labelLines)) + 16;
        layout.periods.append(period);
    }
    double bottom = y - 16;
    if (timeline.periods.isEmpty()) {
        bottom = top - 16;
        layout.spineTop = layout.spineBottom = top;
    }
    if (open)
        layout.sections.append({open->name,
                                QRectF(14, open->start, bandWidth, (bottom + 8) - open->start),
                                open->colorIndex});
    // A title wider than the timeline widens the canvas, so that it is drawn whole and centred.
    double width = eventX + eventWidth + 14;
    if (timeline.title)
        width = std::max(width, semiboldWidening * measure(*timeline.title, 12.5).width() + 28);
    layout.size = {width, bottom + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
