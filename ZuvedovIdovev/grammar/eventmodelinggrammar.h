#pragma once

#include "ZuvedovIdovev/model/eventmodelingdiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The event modeling grammar: frame lines "tf <number> <kind> <entity...>" ("timeframe" for
// "tf"), without any "{...}" data block and "[[...]]" references. Frames come out ordered by
// time frame, equal ones in source order. No diagram without a frame.
std::optional<EventModelingDiagram> parseEventModeling(const QList<QString> &lines);

// A kind word in any letter case: the kind's text or its short word ("cmd", "rmo", "evt",
// "pcr"); nothing for any other word.
std::optional<EventModelingDiagram::Kind> eventModelingKind(QStringView word);

std::optional<MermaidDiagram> eventModelingGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
