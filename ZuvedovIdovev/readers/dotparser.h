#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// One lexical token of a DOT text.
struct DOTToken
{
    enum class Kind { id, lbrace, rbrace, lbrack, rbrack, semi, comma, eq, colon, plus, edge };
    Kind kind = Kind::id;
    QString text;
    bool quoted = false;
    friend bool operator==(const DOTToken &, const DOTToken &) = default;
};

// Reads one Graphviz DOT graph into a flowchart: nodes with labels and shapes, edges with their
// styles, the top-level rank direction, and "cluster" subgraphs with their labels, members and
// nesting. Everything else is skipped. Nothing comes back for a text over 50000 characters, a
// text that is not one graph, more than 500 edges, subgraphs nested deeper than 400, or a graph
// without nodes. A leading byte-order mark is skipped and CR LF reads as LF.
namespace DOTParser {

inline constexpr qint64 maxTextSize = 50000;
inline constexpr qint64 maxEdges = 500;
inline constexpr int maxDepth = 400;

std::optional<Flowchart> parse(QStringView text);

// The tokens of a text, as the reader sees them.
QList<DOTToken> tokenize(QStringView text);

} // namespace DOTParser

} // namespace ZuvedovIdovev
