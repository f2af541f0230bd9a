#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace ZuvedovIdovev::TrellanParser {

inline constexpr qint64 maxTextSize = 50000;
inline constexpr qint64 maxEdges = 500;

// Reads an agent workflow definition into a top-down flowchart: one node per declared agent,
// tool, human step, conditional, parallel fan-out, fan-in, sub-workflow and manager loop
// (each kind with its shape, agents labelled with their model and sub-workflows with their
// reference's file name) and one edge per edge line, labelled with its explicit label, its
// condition, its event or "restart". Settings it does not use are skipped. Nothing for a text
// over 50000 characters, a text without a "workflow" header, no nodes, or more than 500 edges.
// The size is counted in user-perceived characters of the text as given, a byte-order mark
// included.
std::optional<Flowchart> parse(QStringView text);

// Cuts `text` at slashes and backslashes that stand as whole characters (a slash carrying a
// combining mark is no separator), at most `maxSplits` times (not negative); empty pieces are
// dropped when `omittingEmpty` is set. The pieces are slices of `text`, in order.
QList<QStringView> splitAtPathSeparators(QStringView text, qsizetype maxSplits, bool omittingEmpty);

} // namespace ZuvedovIdovev::TrellanParser
