#pragma once

#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The pie grammar: the title from the header line or the first body line, then one slice per
// "label: value" line (the last ":" separates them). No diagram without a slice.
std::optional<PieChart> parsePie(const QString &headerLine, const QList<QString> &lines);

std::optional<MermaidDiagram> pieGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
