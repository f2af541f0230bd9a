#pragma once

#include "ZuvedovIdovev/model/userjourney.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The journey grammar: title, section and "label: score: actors" task lines. Scores are
// clamped to 1 to 5, 3 when unreadable. No diagram without a task.
std::optional<UserJourney> parseJourney(const QList<QString> &lines);

std::optional<MermaidDiagram> journeyGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
