#pragma once

#include "ZuvedovIdovev/model/wardleymap.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// A name followed by a trailing "[visibility, evolution]" pair, both clamped to 0..1.
struct WardleyPlacement
{
    QString name;
    double first = 0;
    double second = 0;
};

// Reads the pair between the last "[" and the last "]": exactly two numbers; the name is the
// text before that "[", trimmed (possibly empty). Nothing when the pair does not read.
std::optional<WardleyPlacement> parseWardleyPlacement(QStringView text);

// The Wardley map grammar: "title ", "component "/"anchor " with a placement and optional
// "(inertia)" and decorator marks, "evolve name target", "note text [v, e]", and any other
// line with "+>", "-->" or "->" as a link. Malformed lines are dropped; out-of-range numbers
// are clamped. No diagram without a component.
std::optional<WardleyMap> parseWardley(const QList<QString> &lines);

std::optional<MermaidDiagram> wardleyGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
