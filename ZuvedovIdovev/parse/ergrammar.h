#pragma once

#include "ZuvedovIdovev/model/erdiagram.h"

#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The entity-relationship grammar: the trimmed content lines after the header to an ER
// diagram; lines it cannot read are skipped. No diagram when no entity is named. A relation's
// connector is the leftmost "--" or ".." with a cardinality mark touching it on both sides;
// a relation line ending in "{" also opens the right-hand entity's attribute block.
std::optional<ERDiagram> parseERDiagram(const QList<QString> &lines);

// "||", "|o", "o|", "}|", "|{", "}o", "o{"; anything else is no mark.
std::optional<ERDiagram::Cardinality> erCardinality(QStringView mark);

// The row of the header dispatch: the body lines to the diagram of this kind.
std::optional<MermaidDiagram> erGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
