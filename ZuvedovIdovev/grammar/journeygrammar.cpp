#include "ZuvedovIdovev/grammar/journeygrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QSet>

namespace ZuvedovIdovev::MermaidParser {

namespace {

qint64 score(QStringView text)
{
    const std::optional<qint64> written = parsePacketInteger(text);
    if (!written)
        return 3;
    return std::clamp<qint64>(*written, 1, 5);
}

} // namespace

std::optional<UserJourney> parseJourney(const QList<QString> &lines)
{
    UserJourney journey;
    QString section;
    QSet<QString> known;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"title ")) {
            journey.title = DiagramText::trimmed(view.sliced(6)).toString();
            continue;
        }
        if (view.startsWith(u"section ")) {
            section = DiagramText::trimmed(view.sliced(8)).toString();
            if (!section.isEmpty() && !known.contains(section)) {
                known.insert(section);
                journey.sections.append(section);
            }
            continue;
        }
        const QList<QStringView> pieces = view.split(u':');
        if (pieces.size() < 2)
            continue;
        const QStringView label = DiagramText::trimmed(pieces.at(0));
        if (label.isEmpty())
            continue;
        QList<QString> actors;
        if (pieces.size() > 2) {
            for (QStringView actor : pieces.at(2).split(u',', Qt::SkipEmptyParts)) {
                const QStringView name = DiagramText::trimmed(actor);
                if (!name.isEmpty())
                    actors.append(name.toString());
            }
        }
        journey.tasks.append(UserJourney::Task{label.toString(),
                                               score(DiagramText::trimmed(pieces.at(1))),
                                               std::move(actors), section});
    }
    if (journey.tasks.isEmpty())
        return std::nullopt;
    return journey;
}

std::optional<MermaidDiagram> journeyGrammar(const GrammarInput &input)
{
    std::optional<UserJourney> journey = parseJourney(input.bodyLines);
    if (!journey)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::journey, std::move(*journey));
}

} // namespace ZuvedovIdovev::MermaidParser
