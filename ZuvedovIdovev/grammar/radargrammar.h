#pragma once

#include "ZuvedovIdovev/model/radarchart.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The radar grammar: title, axis, curve, max, min and ticks lines. No diagram without an axis
// and a curve.
std::optional<RadarChart> parseRadar(const QList<QString> &lines);

// Splits at each separator outside "[...]" and "{...}"; the last piece is kept only when it
// is not blank.
QList<QString> splitOutsideBrackets(QStringView text, QChar separator);

std::optional<MermaidDiagram> radarGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
