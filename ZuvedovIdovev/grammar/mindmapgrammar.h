#pragma once

#include "ZuvedovIdovev/model/mindmap.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// One content line of an outline body: its indentation (a tab counts 2, a space 1) and its
// trimmed text.
struct OutlineLine
{
    qint64 indent = 0;
    QString text;
};

// The content lines after the first line that begins with `header` (trimmed), without blank
// and "%%" lines. Lines before the header are skipped.
QList<OutlineLine> outlineLines(QStringView body, QStringView header);

// The mindmap grammar: the first content line is the root; indentation picks each later
// line's parent. No diagram without a content line.
std::optional<Mindmap> parseMindmap(QStringView body);

// The text inside the outermost brackets of a node, or the whole line.
QString mindmapLabel(QStringView trimmedLine);

std::optional<MermaidDiagram> mindmapGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
