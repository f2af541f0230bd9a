#pragma once

#include "ZuvedovIdovev/model/xychart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The XY chart grammar: title, axis and "bar"/"line" series lines. Without an x-axis list the
// categories are "1" to the longest series' length. No diagram without a series.
std::optional<XYChart> parseXYChart(const QList<QString> &lines);

// The items between the first "[" and the last "]", split at "," and trimmed of spaces and
// quotes, empty ones dropped; nothing when the text has no such brackets.
std::optional<QList<QString>> bracketList(QStringView text);

std::optional<MermaidDiagram> xyChartGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
