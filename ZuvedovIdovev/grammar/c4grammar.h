#pragma once

#include "ZuvedovIdovev/model/c4diagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The C4 grammar: a "title " line and the element and relation macros; boundaries, deployment
// nodes, styling and layout macros and braces are passed over, so elements inside a boundary
// read as top-level ones. No diagram without an element.
std::optional<C4Diagram> parseC4(const QList<QString> &lines);

// The arguments between a macro's parentheses: split at commas outside double quotes, the
// quotes dropped, each trimmed; a trailing empty argument is left out.
QList<QString> c4Arguments(QStringView text);

struct C4MacroKind
{
    C4Diagram::ElementKind kind;
    bool external = false;

    friend bool operator==(const C4MacroKind &, const C4MacroKind &) = default;
};

// The element kind a macro name declares ("Person", "ContainerDb", "SystemQueue_Ext", ...),
// or nothing.
std::optional<C4MacroKind> c4ElementKind(QStringView name);

std::optional<MermaidDiagram> c4Grammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
