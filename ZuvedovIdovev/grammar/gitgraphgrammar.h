#pragma once

#include "ZuvedovIdovev/model/gitgraph.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The git graph grammar: replays commit, branch, checkout/switch, merge and cherry-pick lines.
// Only branches that received a commit are listed. No diagram without a commit.
std::optional<GitGraph> parseGitGraph(const QList<QString> &lines);

// The value after the first "key:" in the line: a double-quoted text, or the first word.
std::optional<QString> gitGraphAttribute(QStringView key, QStringView line);

std::optional<MermaidDiagram> gitGraphGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
