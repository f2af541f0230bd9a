#include "ZuvedovIdovev/parse/mermaidparser.h"

#include "ZuvedovIdovev/diagramlogging.h"
#include "ZuvedovIdovev/grammar/architecturegrammar.h"
#include "ZuvedovIdovev/grammar/blockgrammar.h"
#include "ZuvedovIdovev/grammar/c4grammar.h"
#include "ZuvedovIdovev/grammar/cynefingrammar.h"
#include "ZuvedovIdovev/grammar/eventmodelinggrammar.h"
#include "ZuvedovIdovev/grammar/ganttgrammar.h"
#include "ZuvedovIdovev/grammar/gitgraphgrammar.h"
#include "ZuvedovIdovev/grammar/ishikawagrammar.h"
#include "ZuvedovIdovev/grammar/journeygrammar.h"
#include "ZuvedovIdovev/grammar/kanbangrammar.h"
#include "ZuvedovIdovev/grammar/mindmapgrammar.h"
#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/grammar/piegrammar.h"
#include "ZuvedovIdovev/grammar/quadrantgrammar.h"
#include "ZuvedovIdovev/grammar/radargrammar.h"
#include "ZuvedovIdovev/grammar/requirementgrammar.h"
#include "ZuvedovIdovev/grammar/sankeygrammar.h"
#include "ZuvedovIdovev/grammar/swimlanegrammar.h"
#include "ZuvedovIdovev/grammar/timelinegrammar.h"
#include "ZuvedovIdovev/grammar/treemapgrammar.h"
#include "ZuvedovIdovev/grammar/treeviewgrammar.h"
#include "ZuvedovIdovev/grammar/venngrammar.h"
#include "ZuvedovIdovev/grammar/wardleygrammar.h"
#include "ZuvedovIdovev/grammar/xychartgrammar.h"
#include "ZuvedovIdovev/grammar/zenumlgrammar.h"
#include "ZuvedovIdovev/parse/classgrammar.h"
#include "ZuvedovIdovev/parse/ergrammar.h"
#include "ZuvedovIdovev/parse/flowchartgrammar.h"
#include "ZuvedovIdovev/parse/sequencegrammar.h"
#include "ZuvedovIdovev/parse/stategrammar.h"
#include "ZuvedovIdovev/parse/statementsplitter.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <cstdlib>

namespace ZuvedovIdovev::MermaidParser {

namespace {

using Kind = MermaidDiagram::Kind;

std::optional<MermaidDiagram> stateGrammar(const GrammarInput &input)
{
    std::optional<StateDiagram> diagram = parseStateDiagram(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(Kind::state, std::move(*diagram));
}

bool isContent(QStringView trimmedLine)
{
    return !trimmedLine.isEmpty() && !trimmedLine.startsWith(u"%%");
}

// A content line, viewed in the text it was read from (which outlives it).
struct NumberedLine
{
    QStringView text;
    qint64 number = 0;
};

} // namespace
} // namespace ZuvedovIdovev::MermaidParser

Q_DECLARE_TYPEINFO(ZuvedovIdovev::MermaidParser::NumberedLine, Q_RELOCATABLE_TYPE);

namespace ZuvedovIdovev::MermaidParser {
namespace {

QList<NumberedLine> contentLines(QStringView text)
{
    QList<NumberedLine> lines;
    const QList<QStringView> pieces = DiagramText::splitLines(text);
    lines.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView line = DiagramText::trimmed(pieces.at(i));
        if (isContent(line))
            lines.append(NumberedLine{line, i + 1});
    }
    return lines;
}

bool isFlowchartHeader(QStringView line)
{
    return line.startsWith(u"graph") || line.startsWith(u"flowchart");
}

const HeaderRow *rowFor(QStringView headerLine)
{
    for (const HeaderRow &row : headerTable()) {
        for (const QString &prefix : row.prefixes) {
            if (headerLine.startsWith(prefix))
                return &row;
        }
    }
    return nullptr;
}

struct Statements
{
    QString header;
    QList<QString> body;
    QList<QString> bodySyntax;
    qint64 headerLine = 0;
    QList<qint64> bodyLines;
};

std::optional<Statements> flowchartStatements(const QList<NumberedLine> &lines)
{
    Statements statements;
    statements.body.reserve(lines.size());
    statements.bodySyntax.reserve(lines.size());
    statements.bodyLines.reserve(lines.size());
    bool first = true;
    for (const NumberedLine &line : lines) {
        for (const Written &statement : splitStatements(line.text, true)) {
            if (first) {
                statements.header = statement.text;
                statements.headerLine = line.number;
                first = false;
            } else {
                statements.body.append(statement.text);
                statements.bodySyntax.append(statement.syntax);
                statements.bodyLines.append(line.number);
            }
        }
    }
    if (first)
        return std::nullopt;
    return statements;
}

// The source as the parser reads it, or nothing when it is over the size cap.
std::optional<QString> admitted(QStringView text)
{
    QString source = DiagramText::normalizedSource(text);
    if (source.size() > maxTextSize && DiagramText::characterCount(source) > maxTextSize)
        return std::nullopt;
    return source;
}

std::optional<MermaidDiagram> dispatch(const QString &body)
{
    const QList<NumberedLine> lines = contentLines(body);
    if (lines.isEmpty())
        return std::nullopt;
    const HeaderRow *row = rowFor(lines.first().text);
    if (!row)
        return std::nullopt;
    if (row->kind == Kind::flowchart) {
        const std::optional<Statements> statements = flowchartStatements(lines);
        if (!statements)
            return std::nullopt;
        std::optional<CountedFlowchart> counted = parseFlowchartCounted(
            statements->header, statements->body, FlowchartReport(), maxEdges + 1,
            statements->bodySyntax);
        if (!counted || counted->edgeCount > maxEdges)
            return std::nullopt;
        return MermaidDiagram(Kind::flowchart, std::move(counted->flowchart));
    }
    if (!row->grammar) {
        qCDebug(lcDiagrams) << "diagram kind" << MermaidDiagram::typeName(row->kind)
                            << "has no grammar yet";
        return std::nullopt;
    }
    GrammarInput input;
    input.headerLine = lines.first().text.toString();
    for (qsizetype i = 1; i < lines.size(); ++i)
        input.bodyLines.append(lines.at(i).text.toString());
    input.bodyText = body;
    return row->grammar(input);
}

qsizetype editDistance(const QByteArray &a, const QByteArray &b)
{
    QList<qsizetype> previous(b.size() + 1);
    QList<qsizetype> current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype substitution = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::optional<QString> suggestion(const QString &word)
{
    if (word.isEmpty())
        return std::nullopt;
    const QByteArray lowered = word.toLower().toUtf8();
    const qsizetype characters = DiagramText::characterCount(word);
    const qsizetype limit = characters < 8 ? 2 : characters / 4;
    qsizetype best = -1;
    qsizetype bestDistance = 0;
    for (qsizetype i = 0; i < knownHeaders().size(); ++i) {
        const QByteArray known = knownHeaders().at(i).toLower().toUtf8();
        // The distance is at least the difference in length: past the limit a header can
        // never be suggested, and a long word would cost a quadratic table for nothing.
        if (std::abs(lowered.size() - known.size()) > limit)
            continue;
        const qsizetype distance = editDistance(lowered, known);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0 || bestDistance > limit)
        return std::nullopt;
    return knownHeaders().at(best);
}

QString testPrefix(const QString &known)
{
    if (known.startsWith(u"C4"))
        return QStringLiteral("C4");
    if (known == u"stateDiagram-v2")
        return QStringLiteral("stateDiagram");
    if (known == u"block-beta")
        return known;
    const qsizetype dash = known.indexOf(u'-');
    return dash < 0 ? known : known.first(dash);
}

QList<ParseDiagnostic> flowchartNotes(const QString &source)
{
    QList<ParseDiagnostic> notes;
    const QList<DiagramMetadata::Line> kept = DiagramMetadata::extract(source).lines;
    QList<NumberedLine> lines;
    lines.reserve(kept.size());
    for (const DiagramMetadata::Line &line : kept) {
        const QStringView trimmedLine = DiagramText::trimmed(line.text);
        if (isContent(trimmedLine))
            lines.append(NumberedLine{trimmedLine, line.number});
    }
    if (lines.isEmpty() || !isFlowchartHeader(lines.first().text))
        return notes;
    const std::optional<Statements> statements = flowchartStatements(lines);
    if (!statements)
        return notes;
    const FlowchartReport report = [&](qsizetype index, const QString &message) {
        const qint64 line = index < 0 ? statements->headerLine : statements->bodyLines.at(index);
        notes.append(ParseDiagnostic{ParseDiagnostic::Severity::note, line, message});
    };
    const std::optional<CountedFlowchart> counted =
        parseFlowchartCounted(statements->header, statements->body, report, maxEdges + 1,
                              statements->bodySyntax);
    if (counted && counted->flowchart.nodes.isEmpty() && counted->flowchart.subgraphs.isEmpty())
        notes.append(ParseDiagnostic{
            ParseDiagnostic::Severity::note, statements->headerLine,
            QStringLiteral("the flowchart has no nodes, so there's nothing to draw; it renders empty")});
    return notes;
}

ParseDiagnostic error(std::optional<qint64> line, const QString &message)
{
    return ParseDiagnostic{ParseDiagnostic::Severity::error, line, message};
}

} // namespace

const QStringList &knownHeaders()
{
    static const QStringList headers{
        QStringLiteral("flowchart"),     QStringLiteral("graph"),
        QStringLiteral("sequenceDiagram"), QStringLiteral("pie"),
        QStringLiteral("stateDiagram-v2"), QStringLiteral("classDiagram"),
        QStringLiteral("erDiagram"),     QStringLiteral("gantt"),
        QStringLiteral("timeline"),      QStringLiteral("mindmap"),
        QStringLiteral("journey"),       QStringLiteral("quadrantChart"),
        QStringLiteral("packet-beta"),   QStringLiteral("xychart-beta"),
        QStringLiteral("kanban"),        QStringLiteral("radar-beta"),
        QStringLiteral("treemap-beta"),  QStringLiteral("treeView-beta"),
        QStringLiteral("venn-beta"),     QStringLiteral("cynefin-beta"),
        QStringLiteral("wardley-beta"),  QStringLiteral("ishikawa-beta"),
        QStringLiteral("eventmodeling"), QStringLiteral("swimlane-beta"),
        QStringLiteral("gitGraph"),      QStringLiteral("sankey-beta"),
        QStringLiteral("requirementDiagram"), QStringLiteral("zenuml"),
        QStringLiteral("C4Context"),     QStringLiteral("architecture-beta"),
        QStringLiteral("block-beta"),
    };
    return headers;
}

const QList<HeaderRow> &headerTable()
{
    auto row = [](std::initializer_list<const char *> prefixes, Kind kind, Grammar grammar) {
        HeaderRow result{{}, kind, grammar};
        for (const char *prefix : prefixes)
            result.prefixes.append(QString::fromLatin1(prefix));
        return result;
    };
    // The flowchart row is read by the statement pipeline of `dispatch`. Kinds still without a
    // grammar have none here; giving a kind its grammar is filling in its row.
    static const QList<HeaderRow> table{
        row({"graph", "flowchart"}, Kind::flowchart, nullptr),
        row({"sequenceDiagram"}, Kind::sequence, &sequenceGrammar),
        row({"pie"}, Kind::pie, &pieGrammar),
        row({"stateDiagram"}, Kind::state, &stateGrammar),
        row({"classDiagram"}, Kind::classDiagram, &classGrammar),
        row({"erDiagram"}, Kind::er, &erGrammar),
        row({"gantt"}, Kind::gantt, &ganttGrammar),
        row({"timeline"}, Kind::timeline, &timelineGrammar),
        row({"mindmap"}, Kind::mindmap, &mindmapGrammar),
        row({"journey"}, Kind::journey, &journeyGrammar),
        row({"quadrantChart"}, Kind::quadrant, &quadrantGrammar),
        row({"packet"}, Kind::packet, &packetGrammar),
        row({"xychart"}, Kind::xychart, &xyChartGrammar),
        row({"kanban"}, Kind::kanban, &kanbanGrammar),
        row({"radar"}, Kind::radar, &radarGrammar),
        row({"treeView"}, Kind::treeView, &treeViewGrammar),
        row({"venn"}, Kind::venn, &vennGrammar),
        row({"cynefin"}, Kind::cynefin, &cynefinGrammar),
        row({"ishikawa"}, Kind::ishikawa, &ishikawaGrammar),
        row({"eventmodeling"}, Kind::eventModeling, &eventModelingGrammar),
        row({"swimlane"}, Kind::swimlane, &swimlaneGrammar),
        row({"wardley"}, Kind::wardley, &wardleyGrammar),
        row({"treemap"}, Kind::treemap, &treemapGrammar),
        row({"gitGraph"}, Kind::gitGraph, &gitGraphGrammar),
        row({"sankey"}, Kind::sankey, &sankeyGrammar),
        row({"requirementDiagram"}, Kind::requirement, &requirementGrammar),
        row({"zenuml"}, Kind::zenuml, &zenumlGrammar),
        row({"C4"}, Kind::c4, &c4Grammar),
        row({"architecture"}, Kind::architecture, &architectureGrammar),
        row({"block-beta"}, Kind::block, &blockGrammar),
    };
    return table;
}

std::optional<MermaidDiagram> parse(QStringView text)
{
    const std::optional<QString> source = admitted(text);
    if (!source)
        return std::nullopt;
    return dispatch(DiagramMetadata::split(*source).body);
}

std::optional<ParsedWithMetadata> parseWithMetadata(QStringView text)
{
    const std::optional<QString> source = admitted(text);
    if (!source)
        return std::nullopt;
    DiagramMetadata::Split split = DiagramMetadata::split(*source);
    std::optional<MermaidDiagram> diagram = dispatch(split.body);
    if (!diagram)
        return std::nullopt;
    return ParsedWithMetadata{std::move(*diagram), std::move(split.metadata)};
}

QList<ParseDiagnostic> diagnose(QStringView text)
{
    const QString source = DiagramText::normalizedSource(text);
    if (source.trimmed().isEmpty())
        return {error(std::nullopt, QStringLiteral("source is empty"))};
    const qsizetype characters = source.size() > maxTextSize
        ? DiagramText::characterCount(source) : source.size();
    if (characters > maxTextSize)
        return {error(std::nullopt, u"source is " + QString::number(characters)
                                        + u" characters; the cap is "
                                        + QString::number(maxTextSize)
                                        + u" (MermaidParser.maxTextSize)")};

    // The header after any front matter and metadata lines, numbered in the text as passed in.
    const QList<DiagramMetadata::Line> kept = DiagramMetadata::extract(source).lines;
    QList<NumberedLine> lines;
    lines.reserve(kept.size());
    for (const DiagramMetadata::Line &line : kept) {
        const QStringView trimmedLine = DiagramText::trimmed(line.text);
        if (isContent(trimmedLine))
            lines.append(NumberedLine{trimmedLine, line.number});
    }
    if (lines.isEmpty())
        return {error(std::nullopt, QStringLiteral("source contains only comments/blank lines"))};
    const NumberedLine &header = lines.first();
    const QList<QStringView> pieces = header.text.split(u' ', Qt::SkipEmptyParts);
    const QString word = pieces.isEmpty() ? QString() : pieces.first().toString();

    if (parse(source))
        return flowchartNotes(source);

    bool known = false;
    for (const QString &entry : knownHeaders()) {
        if (header.text.startsWith(testPrefix(entry))) {
            known = true;
            break;
        }
    }
    if (known) {
        // A flowchart that yields nothing keeps the grammar's notes after the error, so that the
        // statements it could not read are named.
        QList<ParseDiagnostic> notes;
        if (isFlowchartHeader(header.text)) {
            if (const std::optional<Statements> statements = flowchartStatements(lines)) {
                const FlowchartReport report = [&](qsizetype index, const QString &message) {
                    const qint64 line =
                        index < 0 ? statements->headerLine : statements->bodyLines.at(index);
                    notes.append(ParseDiagnostic{ParseDiagnostic::Severity::note, line, message});
                };
                const std::optional<CountedFlowchart> counted = parseFlowchartCounted(
                    statements->header, statements->body, report, maxEdges + 1,
                    statements->bodySyntax);
                if (counted && counted->edgeCount > maxEdges)
                    return QList<ParseDiagnostic>{
                               error(std::nullopt,
                                     u"flowchart has " + QString::number(counted->edgeCount)
                                         + u" edges; the cap is " + QString::number(maxEdges)
                                         + u" (MermaidParser.maxEdges)")}
                        + notes;
            }
        }
        return QList<ParseDiagnostic>{
                   error(header.number,
                         u"recognized '" + word
                             + u"' but the body produced no usable content — check the type's core syntax")}
            + notes;
    }
    if (const std::optional<QString> suggested = suggestion(word))
        return {error(header.number, u"unknown diagram type '" + word + u"' — did you mean '"
                                         + *suggested + u"'?")};
    return {error(header.number, u"unknown diagram type '" + word + u"'")};
}

} // namespace ZuvedovIdovev::MermaidParser
