#pragma once

#include "ZuvedovIdovev/model/timeline.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The timeline grammar: title, section and period lines; a line that begins with ":" adds
// events to the previous period. No diagram without a period.
std::optional<Timeline> parseTimeline(const QList<QString> &lines);

// Adds the events to the last period; nothing when there is none.
void appendTimelineEvents(const QList<QString> &events, QList<Timeline::Period> &periods);

std::optional<MermaidDiagram> timelineGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
