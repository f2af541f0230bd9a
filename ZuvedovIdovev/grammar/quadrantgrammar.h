#pragma once

#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ZuvedovIdovev::MermaidParser {

// The quadrant grammar: title, axis, quadrant-name and point lines. No diagram without a point.
std::optional<QuadrantChart> parseQuadrant(const QList<QString> &lines);

// The text after an axis keyword to its (low end, high end) labels, split at the first "-->".
std::pair<std::optional<QString>, std::optional<QString>> quadrantAxis(QStringView text);

// "label: [x, y]" to a point with both coordinates clamped into 0 to 1.
std::optional<QuadrantChart::Point> quadrantPoint(QStringView line);

std::optional<MermaidDiagram> quadrantGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
