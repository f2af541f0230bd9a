#pragma once

#include "ZuvedovIdovev/model/sequencediagram.h"

#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The sequence grammar: the trimmed content lines after the header to a sequence diagram, one
// statement per line; lines it cannot read are skipped. No diagram when no participant is
// named. Keywords match whole words; the arrow of a message is the leftmost one in the line,
// the longest at that place. Numbering saturates instead of overflowing.
std::optional<SequenceDiagram> parseSequenceDiagram(const QList<QString> &lines);

// Whether the first word of a box line names a colour rather than starting the label.
bool isBoxColor(QStringView word);

// The row of the header dispatch: the body lines to the diagram of this kind.
std::optional<MermaidDiagram> sequenceGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
