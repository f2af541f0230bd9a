#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <limits>
#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// A problem of a flowchart statement: the statement's index among the body statements (-1 for
// the header statement) and the message.
using FlowchartReport = std::function<void(qsizetype index, const QString &message)>;

// The flowchart grammar: header statement ("graph LR") and body statements (already split and
// trimmed) to a flowchart. Problems are counted and, in the second form, reported; a body that
// reads to nothing and had a problem gives no flowchart. Edges are not capped here.
std::optional<Flowchart> parseFlowchart(const QString &header, const QList<QString> &body);
std::optional<Flowchart> parseFlowchart(const QString &header, const QList<QString> &body,
                                        const FlowchartReport &report);

struct CountedFlowchart
{
    Flowchart flowchart;
    // Every edge the text asks for, saturating; the flowchart holds at most the stored limit.
    qint64 edgeCount = 0;
};

// The grammar with a bound on the stored edges: once the text asks for more than `edgeLimit`
// edges, further edges are counted (without being built) but not stored, so that a fan such as
// "A1 & … & A999 --> B1 & … & B999" costs time linear in its text.
// `bodySyntax`, when not empty, holds each body statement's syntax copy from the statement
// splitter, in the order of `body`.
std::optional<CountedFlowchart> parseFlowchartCounted(const QString &header,
                                                      const QList<QString> &body,
                                                      const FlowchartReport &report,
                                                      qint64 edgeLimit,
                                                      const QList<QString> &bodySyntax = {});

struct SubgraphHeader
{
    std::optional<QString> id;
    QString title;

    friend bool operator==(const SubgraphHeader &, const SubgraphHeader &) = default;
};

// "subgraph one [Title]", "subgraph \"Name\"", "subgraph My Title".
SubgraphHeader parseSubgraphHeader(const QString &statement);

} // namespace ZuvedovIdovev::MermaidParser
