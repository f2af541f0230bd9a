#pragma once

#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/parse/mermaiddiagram.h"
#include "ZuvedovIdovev/parse/parsediagnostic.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The front door of diagram parsing: the size cap, the metadata pre-pass, the header line and
// the grammar its keyword picks. A leading byte-order mark is skipped and CR LF line ends read
// as LF. Every call is pure and linear in the text; failures are an absent result, explained
// on request by `diagnose`.

// Texts of more user-perceived characters yield no diagram.
inline constexpr qint64 maxTextSize = 50000;
// Flowcharts of more edges yield no diagram.
inline constexpr qint64 maxEdges = 500;

// The canonical header keywords, for diagnostics and suggestions.
const QStringList &knownHeaders();

std::optional<MermaidDiagram> parse(QStringView text);

struct ParsedWithMetadata
{
    MermaidDiagram diagram;
    DiagramMetadata metadata;
};
std::optional<ParsedWithMetadata> parseWithMetadata(QStringView text);

// Why the text yields no diagram (one error, first; for a flowchart followed by the grammar's
// notes on the statements it could not read), or what was ignored in a flowchart that parses
// (notes), in the order found. The header is looked for after the metadata lines.
QList<ParseDiagnostic> diagnose(QStringView text);

// What a body grammar is given: the trimmed header line, the content lines after it, and the
// whole body text (for the grammars that read indentation).
struct GrammarInput
{
    QString headerLine;
    QList<QString> bodyLines;
    QString bodyText;
};

// The grammar of one kind; no value when the body yields no diagram.
using Grammar = std::optional<MermaidDiagram> (*)(const GrammarInput &input);

// One row of the header dispatch, tried in order: the header line begins with one of the
// prefixes. The flowchart row has no grammar: the entry reads flowcharts itself, counting edges.
struct HeaderRow
{
    QStringList prefixes;
    MermaidDiagram::Kind kind;
    Grammar grammar;
};
const QList<HeaderRow> &headerTable();

} // namespace ZuvedovIdovev::MermaidParser
