#pragma once

#include "ZuvedovIdovev/model/architecturediagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The text after a "group ", "service " or "junction " keyword: id(icon)[label] in parent.
struct ArchitectureDeclaration
{
    QString id;    // up to the first "(", "[" or space; empty when the text starts with one
    QString icon;  // between the first "(" and the first ")", trimmed; empty when none
    QString label; // between the first "[" and the first "]", unquoted; the id when empty
    std::optional<QString> parent; // the word after the first " in "
};

ArchitectureDeclaration parseArchitectureDeclaration(QStringView text);

// One "from -- to" line with optional one-letter sides next to the dashes ("db:R --> L:web");
// nothing when the line is no edge.
std::optional<ArchitectureDiagram::Edge> parseArchitectureEdge(QStringView line);

// The architecture grammar: group, service and junction declarations and edge lines; other
// lines are skipped. No diagram without a service or junction.
std::optional<ArchitectureDiagram> parseArchitecture(const QList<QString> &lines);

std::optional<MermaidDiagram> architectureGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
