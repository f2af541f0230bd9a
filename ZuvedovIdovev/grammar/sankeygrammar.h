#pragma once

#include "ZuvedovIdovev/model/sankeydiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The Sankey grammar: "source,target,value" rows with a value above 0. No diagram without a
// row.
std::optional<SankeyDiagram> parseSankey(const QList<QString> &lines);

// The comma-separated fields of one line, untrimmed; double quotes group, doubled ones stand
// for one.
QList<QString> csvFields(QStringView line);

std::optional<MermaidDiagram> sankeyGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
