#pragma once

#include "ZuvedovIdovev/model/gitgraph.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::GitLogParser {

inline constexpr qint64 maxTextSize = 50000;
inline constexpr qint64 maxParentLinks = 500;

// Reads `git log` output with one commit per line (graph drawing, hash, up to two parent
// hashes, "(ref names)", subject) into a commit graph: one commit per distinct hash, parents
// before their children, every commit named after a branch ("main" when nothing names one).
// Lines that do not begin with a hash are passed over. Nothing for a text over 50000
// characters, a text without a commit line, more than 500 parent links, or parents that form
// a cycle.
std::optional<GitGraph> parse(QStringView text);

} // namespace ZuvedovIdovev::GitLogParser
