#pragma once

#include "ZuvedovIdovev/model/classdiagram.h"

#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The class grammar: the trimmed content lines after the header to a class diagram; lines it
// cannot read are skipped. No diagram when no class is named. The arrow of a relation is the
// leftmost in the line, the longest at that place, and an arrow whose end is the letter "o"
// needs a token boundary there ("Zoo--Park" links Zoo and Park).
std::optional<ClassDiagram> parseClassDiagram(const QList<QString> &lines);

// A member text with its paired "~" turned into angle brackets ("-sides List~int~" ->
// "-sides List<int>"); a leading visibility "~" stays.
QString classMemberText(QStringView member);

// The row of the header dispatch: the body lines to the diagram of this kind.
std::optional<MermaidDiagram> classGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
