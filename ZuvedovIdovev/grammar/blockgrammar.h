#pragma once

#include "ZuvedovIdovev/model/blockdiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The block grammar: an optional "columns N" line, rows of block tokens and "-->" arrow lines.
// Without a usable column count the first row's width is taken. No diagram without a named
// block; arrows keep only ends that name declared blocks.
std::optional<BlockDiagram> parseBlock(const QList<QString> &lines);

// The tokens of one row, split at spaces outside brackets and double quotes.
QList<QString> blockTokens(QStringView line);

// One token as a block: "space" or "space:N" a spacer, else id with an optional bracketed
// label; nothing for a token without an id.
std::optional<BlockDiagram::Block> parseBlockToken(QStringView token);

// The label inside matching outer bracket pairs, without enclosing spaces and quotes.
QString blockLabel(QStringView text);

// Appends the edges of one arrow line ("a --> |label| b --> c") to `edges`.
void parseBlockEdgeLine(QStringView line, QList<BlockDiagram::Edge> &edges);

// The letters, digits and "_" that begin the trimmed text.
QString blockEndpointID(QStringView text);

std::optional<MermaidDiagram> blockGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
