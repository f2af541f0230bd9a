#pragma once

#include "ZuvedovIdovev/model/statediagram.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// Composite states nested deeper than this give no diagram.
inline constexpr int maxStateNesting = 32;

// The state grammar: the trimmed content lines after the header to a state diagram. Lines it
// cannot read are skipped; no diagram when composites nest deeper than 32 levels or the top
// level has no state. Keywords ("note", "direction") match whole words, and a "}" with no
// composite open is skipped. One pass over the lines.
std::optional<StateDiagram> parseStateDiagram(const QList<QString> &lines);

// The direction of the whole diagram: the first "direction" line anywhere, else top-down.
Flowchart::Direction stateDirection(const QList<QString> &lines);

struct StateHeader
{
    QString id;
    QString label;
};

// "id : label", or the whole text as both.
StateHeader splitStateHeader(QStringView text);

} // namespace ZuvedovIdovev::MermaidParser
