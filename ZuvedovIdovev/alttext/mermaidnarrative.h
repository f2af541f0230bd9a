#pragma once

#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/parse/mermaiddiagram.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidAltText {

// The long form of the alternative text: flowcharts and state diagrams are told node by node
// from their start, entity-relationship diagrams entity by entity, sequence diagrams message
// by message. Every other kind, and a diagram with nothing to tell, gets its summary. The
// number of sentences is capped whatever the size of the diagram.

// One directed connection as the flow narrative walks it.
struct Arc
{
    QString from;
    QString to;
    std::optional<QString> label;

    friend bool operator==(const Arc &, const Arc &) = default;
};

// Never empty.
QString narrate(const MermaidDiagram &diagram);
// The metadata lead-in, then the narrative.
QString narrate(const MermaidDiagram &diagram, const DiagramMetadata &metadata);
// Nothing when the text is over the size cap or yields no diagram.
std::optional<QString> narrate(QStringView source);

// "A", "A and B", "A, B, and C"; empty for no phrase.
QString andList(const QList<QString> &phrases);
// The text with its first character in upper case.
QString capitalised(const QString &text);

} // namespace ZuvedovIdovev::MermaidAltText
