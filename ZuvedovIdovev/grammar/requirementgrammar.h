#pragma once

#include "ZuvedovIdovev/model/requirementdiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// A block being read: its keyword ("requirement", "element", ...), its name and its body lines.
struct RequirementBlock
{
    QString keyword;
    QString name;
    QList<QString> lines;
};

// The requirement grammar, on the body lines after the header: blocks ("keyword name { ... }")
// and relation lines ("a - satisfies -> b", "b <- copies - a"). No diagram without a
// requirement or an element; relations alone do not make one.
std::optional<RequirementDiagram> parseRequirement(const QList<QString> &lines);

// Keyword and name from the text before "{"; nothing with fewer than two words.
std::optional<RequirementBlock> requirementBlockHeader(QStringView textBeforeBrace);

// The value of the first line whose key matches `name` in any letter case; nothing when that
// line's value is empty or no line has the key.
std::optional<QString> requirementAttribute(const QList<QString> &lines, QStringView name);

// Turns the block into a requirement or an element of `diagram`; a block whose keyword is no
// kind is dropped.
void closeRequirementBlock(const RequirementBlock &block, RequirementDiagram &diagram);

// One relation line in either direction; nothing when it is no valid relation.
std::optional<RequirementDiagram::Relation> parseRequirementRelation(QStringView line);

std::optional<MermaidDiagram> requirementGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
