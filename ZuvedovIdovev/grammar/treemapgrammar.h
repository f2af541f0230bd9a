#pragma once

#include "ZuvedovIdovev/model/treemap.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The treemap grammar: an indented outline of "label: value" entries under the first one.
// Inner nodes take the sum of their children. No diagram when the root's total is not above 0.
std::optional<Treemap> parseTreemap(QStringView body);

std::optional<MermaidDiagram> treemapGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
