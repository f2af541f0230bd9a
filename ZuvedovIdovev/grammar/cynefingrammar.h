#pragma once

#include "ZuvedovIdovev/model/cynefindiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The Cynefin grammar: "title " lines, "from --> to: label" transitions, domain header lines and
// double-quoted item lines placed in the domain of the last header. No diagram without a domain
// header or a transition.
std::optional<CynefinDiagram> parseCynefin(const QList<QString> &lines);

std::optional<MermaidDiagram> cynefinGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
