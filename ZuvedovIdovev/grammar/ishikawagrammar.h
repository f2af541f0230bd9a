#pragma once

#include "ZuvedovIdovev/model/ishikawadiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The Ishikawa grammar, on the whole body (header line included) so that indentation counts:
// the first content line after the header is the problem, the next one fixes the cause
// indentation, and anything deeper is a sub-cause of the latest cause. No diagram without a
// problem and a cause.
std::optional<IshikawaDiagram> parseIshikawa(QStringView body);

std::optional<MermaidDiagram> ishikawaGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
