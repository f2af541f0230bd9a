#pragma once

#include "ZuvedovIdovev/model/zenuml.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// Participant names in order of first mention; `seen` keeps the membership test constant-time.
struct ZenUMLParticipantOrder
{
    QList<QString> names;
    QSet<QString> seen;
};

// Appends the trimmed name unless it is empty or already listed.
void noteZenUMLParticipant(QStringView name, ZenUMLParticipantOrder &order);

// The ZenUML grammar: "title ", "@Kind Name" annotations, "A->B: text" or "A->B.method()"
// messages and "B.method()" self calls; a " = " assignment keeps only its right side. Block
// braces and control-block openers are skipped, their messages read as top-level ones.
// No diagram without a message.
std::optional<ZenUML> parseZenUML(const QList<QString> &lines);

std::optional<MermaidDiagram> zenumlGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
