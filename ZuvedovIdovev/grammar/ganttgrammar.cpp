#include "ZuvedovIdovev/grammar/ganttgrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace ZuvedovIdovev::MermaidParser {

namespace {

// Settings of the source that do not change the chart; the date format in particular is fixed.
bool isSettingWord(QStringView word)
{
    static const QSet<QString> words{
        u"dateformat"_qs,  u"axisformat"_qs, u"todaymarker"_qs,       u"tickinterval"_qs,
        u"excludes"_qs,    u"includes"_qs,   u"weekday"_qs,           u"weekend"_qs,
        u"click"_qs,       u"inclusiveenddates"_qs, u"topaxis"_qs,   u"displaymode"_qs,
        u"acctitle"_qs,    u"accdescr"_qs,
    };
    return words.contains(word.toString().toLower());
}

QStringView firstWord(QStringView line)
{
    qsizetype begin = 0;
    while (begin < line.size() && line.at(begin) == u' ')
        ++begin;
    qsizetype end = line.indexOf(u' ', begin);
    if (end < 0)
        end = line.size();
    return line.sliced(begin, end - begin);
}

QList<QString> spaceSeparatedWords(QStringView text)
{
    QList<QString> words;
    for (QStringView word : text.split(u' ', Qt::SkipEmptyParts))
        words.append(word.toString());
    return words;
}

struct TaskPieces
{
    GanttChart::Status status = GanttChart::Status::normal;
    bool isMilestone = false;
    std::optional<double> duration;
    std::optional<QString> id;
    QList<QString> after;
    QList<double> dates;
};

TaskPieces readPieces(QStringView rest)
{
    TaskPieces pieces;
    for (QStringView raw : rest.split(u',', Qt::SkipEmptyParts)) {
        const QStringView piece = DiagramText::trimmed(raw);
        if (piece.isEmpty())
            continue;
        const QString lower = piece.toString().toLower();
        if (lower == u"done") {
            pieces.status = GanttChart::Status::done;
        } else if (lower == u"active") {
            pieces.status = GanttChart::Status::active;
        } else if (lower == u"crit") {
            pieces.status = GanttChart::Status::critical;
        } else if (lower == u"milestone") {
            pieces.isMilestone = true;
        } else if (lower.startsWith(u"after ")) {
            pieces.after = spaceSeparatedWords(piece.sliced(6));
        } else if (const std::optional<double> date = parseGanttDate(piece)) {
            pieces.dates.append(*date);
        } else if (const std::optional<double> duration = parseGanttDuration(piece)) {
            pieces.duration = duration;
        } else if (!lower.startsWith(u"until ")) {
            pieces.id = piece.toString();
        }
    }
    return pieces;
}

std::optional<qint64> dateField(QStringView text)
{
    // Split at "-" beforehand, so only a "+" sign can be left here.
    return parsePacketInteger(text);
}

} // namespace

std::optional<double> parseGanttDate(QStringView text)
{
    const QList<QStringView> pieces = text.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3 || pieces.at(0).size() != 4)
        return std::nullopt;
    const std::optional<qint64> year = dateField(pieces.at(0));
    const std::optional<qint64> month = dateField(pieces.at(1));
    const std::optional<qint64> day = dateField(pieces.at(2));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    // A four-character year lies in 0 to 9999, so nothing below can overflow or go negative.
    const qint64 a = *month <= 2 ? 1 : 0;
    const qint64 y = *year + 4800 - a;
    const qint64 m = *month + 12 * a - 3;
    return double(*day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

std::optional<double> parseGanttDuration(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (const std::optional<double> days = parseNumber(text)) {
        if (*days < 0)
            return std::nullopt;
        return std::min(*days, ganttMaxDurationDays);
    }
    if (text.endsWith(u"ms")) {
        const std::optional<double> milliseconds = parseNumber(text.chopped(2));
        if (milliseconds && *milliseconds >= 0)
            return *milliseconds / 86400000;
    }
    const std::optional<double> number = parseNumber(text.chopped(1));
    if (!number || *number < 0)
        return std::nullopt;
    const auto capped = [](double days) { return std::min(days, ganttMaxDurationDays); };
    switch (text.back().unicode()) {
    case u'd':
        return capped(*number);
    case u'w':
        return capped(*number * 7);
    case u'h':
        return *number / 24;
    case u'm':
        return *number / 1440;
    case u'y':
        return capped(*number * 365);
    case u'M':
        return capped(*number * 30);
    case u's':
        return *number / 86400;
    default:
        return std::nullopt;
    }
}

std::optional<GanttChart> parseGantt(const QList<QString> &lines)
{
    GanttChart chart;
    QSet<QString> knownSections;
    QString section;
    double previousEnd = 0;
    QHash<QString, double> ends;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines.at(i);
        if (line.startsWith(u"title ")) {
            chart.title = DiagramText::trimmed(line.sliced(6)).toString();
            continue;
        }
        if (line.startsWith(u"section ")) {
            section = DiagramText::trimmed(line.sliced(8)).toString();
            if (!knownSections.contains(section)) {
                knownSections.insert(section);
                chart.sections.append(section);
            }
            continue;
        }
        if (isSettingWord(firstWord(line)))
            continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView label = DiagramText::trimmed(line.first(colon));
        if (label.isEmpty())
            continue;
        const TaskPieces pieces = readPieces(line.sliced(colon + 1));

        double start = previousEnd;
        if (!pieces.dates.isEmpty()) {
            start = pieces.dates.first();
        } else {
            std::optional<double> latest;
            for (const QString &id : pieces.after) {
                const auto known = ends.constFind(id);
                if (known != ends.cend() && (!latest || *known > *latest))
                    latest = *known;
            }
            if (latest)
                start = *latest;
        }
        double length = 1;
        if (pieces.isMilestone)
            length = 0;
        else if (pieces.dates.size() >= 2)
            length = std::max(pieces.dates.at(1) - start, 0.0);
        else if (pieces.duration)
            length = *pieces.duration;

        const QString id = pieces.id.value_or(u"task"_qs + QString::number(i));
        previousEnd = start + length;
        ends.insert(id, previousEnd);
        chart.tasks.append(GanttChart::Task{id, label.toString(), section, start, length,
                                            pieces.isMilestone, pieces.status});
    }
    if (chart.tasks.isEmpty())
        return std::nullopt;
    const double earliest = std::ranges::min(chart.tasks, {}, &GanttChart::Task::start).start;
    for (GanttChart::Task &task : chart.tasks)
        task.start -= earliest;
    return chart;
}

std::optional<MermaidDiagram> ganttGrammar(const GrammarInput &input)
{
    std::optional<GanttChart> chart = parseGantt(input.bodyLines);
    if (!chart)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::gantt, std::move(*chart));
}

} // namespace ZuvedovIdovev::MermaidParser
