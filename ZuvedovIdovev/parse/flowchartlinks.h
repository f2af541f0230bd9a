#pragma once

#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/parse/written.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// Node references ("A", "A[Start]", "A@{ shape: db }") and chains of links
// ("A & B -->|go| C --- D") of flowchart statements. Structural tests look at the syntax copy;
// texts that reach the model come from the statement itself. Hand-written scanners, linear in
// the statement's length.

// One link as written.
struct Link
{
    bool dashed = false;
    bool thick = false;
    bool invisible = false;
    bool hasArrow = false;
    bool backArrow = false;
    Flowchart::Edge::Head head = Flowchart::Edge::Head::arrow;
    qint64 length = 1;
    std::optional<QString> label;

    friend bool operator==(const Link &, const Link &) = default;
};

struct ParsedEdge
{
    Flowchart::Node fromNode;
    Flowchart::Node toNode;
    Flowchart::Edge edge;

    friend bool operator==(const ParsedEdge &, const ParsedEdge &) = default;
};

struct FoundLink
{
    qsizetype start = 0;
    qsizetype end = 0;
    Link link;
};

// A chain before fanning out: node groups and the links between neighbouring groups. The
// fan-out of a chain can be far larger than its text, so the grammar expands it itself.
struct LinkChain
{
    QList<QList<Flowchart::Node>> groups;
    QList<Link> links;
};

struct ShapeDelimiter
{
    QString opening;
    QString closing;
    Flowchart::NodeShape shape;
};

// The 14 delimiter pairs, tried in order.
const QList<ShapeDelimiter> &nodeShapeDelimiters();
// Shape names of the "@{ shape: … }" form, lower case.
const QHash<QString, Flowchart::NodeShape> &nodeShapeNames();

// `syntax`, when given, is the text's syntax copy as the statement splitter made it.
std::optional<Flowchart::Node> parseNodeReference(const QString &text,
                                                  const QString *syntax = nullptr);
Flowchart::Node parseNodeObject(const QString &id, const QString &inside);

// The links of a statement, fanned out from-major; no value when the statement is not a chain.
// Fan members that give no node are appended to `unreadable`.
std::optional<QList<ParsedEdge>> parseLinkChain(const QString &statement,
                                                QList<QString> &unreadable);
// The same reading without the fan-out. `syntax`, when given, is the statement's syntax copy as
// the statement splitter made it, so that it is not made again.
std::optional<LinkChain> readLinkChain(const QString &statement, QList<QString> &unreadable,
                                       const QString *syntax = nullptr);

// The leftmost link of the syntax at or after `start`; positions in UTF-16 units.
std::optional<FoundLink> nextLink(const Written &written, qsizetype start);
// "A -- go --> B" -> "A -->|go| B" (also dotted and thick forms); "A e1@--> B" -> "A --> B".
Written rewriteInlineLabels(const Written &written);
// Splits a node group at every "&" of the syntax, except one between two id characters.
QList<Written> splitFan(const Written &group);

} // namespace ZuvedovIdovev::MermaidParser
