#include "ZuvedovIdovev/grammar/timelinegrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QSet>

namespace ZuvedovIdovev::MermaidParser {

void appendTimelineEvents(const QList<QString> &events, QList<Timeline::Period> &periods)
{
    if (periods.isEmpty())
        return;
    periods.last().events.append(events);
}

std::optional<Timeline> parseTimeline(const QList<QString> &lines)
{
    Timeline timeline;
    QString section;
    QSet<QString> known;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"title ")) {
            timeline.title = DiagramText::trimmed(view.sliced(6)).toString();
            continue;
        }
        if (view.startsWith(u"section ")) {
            section = DiagramText::trimmed(view.sliced(8)).toString();
            if (!section.isEmpty() && !known.contains(section)) {
                known.insert(section);
                timeline.sections.append(section);
            }
            continue;
        }
        const QList<QStringView> pieces = view.split(u':');
        QList<QString> events;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QStringView piece = DiagramText::trimmed(pieces.at(i));
            if (!piece.isEmpty())
                events.append(piece.toString());
        }
        if (view.startsWith(u':')) {
            appendTimelineEvents(events, timeline.periods);
            continue;
        }
        const QStringView label = DiagramText::trimmed(pieces.first());
        if (label.isEmpty())
            continue;
        timeline.periods.append(Timeline::Period{label.toString(), section, std::move(events)});
    }
    if (timeline.periods.isEmpty())
        return std::nullopt;
    return timeline;
}

std::optional<MermaidDiagram> timelineGrammar(const GrammarInput &input)
{
    std::optional<Timeline> timeline = parseTimeline(input.bodyLines);
    if (!timeline)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::timeline, std::move(*timeline));
}

} // namespace ZuvedovIdovev::MermaidParser
