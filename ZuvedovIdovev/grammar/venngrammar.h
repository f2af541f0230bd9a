#pragma once

#include "ZuvedovIdovev/model/venndiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ZuvedovIdovev::MermaidParser {

// The Venn grammar: "set" lines and labelled "union"/"intersection" lines. No diagram without
// a set or with more than eight.
std::optional<VennDiagram> parseVenn(const QList<QString> &lines);

// The text outside the first "[" ... last "]", and the label between them (trimmed, without
// enclosing double quotes); the text unchanged and no label without such brackets.
std::pair<QString, std::optional<QString>> splitBracketLabel(QStringView text);

inline constexpr qsizetype vennMaxSets = 8;

std::optional<MermaidDiagram> vennGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
