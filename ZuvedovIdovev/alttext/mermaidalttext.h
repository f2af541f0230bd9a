#pragma once

#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/parse/mermaiddiagram.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidAltText {

// Plain English for readers who cannot see a diagram: one fixed sentence per kind, names
// between curly quotation marks, numbers in plain decimal digits, never a locale. Pure
// functions; a summary is never empty.

// The one-sentence summary of the diagram.
QString describe(const MermaidDiagram &diagram);
// The heading and description sentences of the metadata, then the summary.
QString describe(const MermaidDiagram &diagram, const DiagramMetadata &metadata);
// The summary of a diagram text with its metadata lead-in; nothing when the text is over the
// size cap or yields no diagram.
std::optional<QString> describe(QStringView source);

// "1 node", "3 nodes"; the plural is the singular and "s" unless given.
QString countPhrase(qint64 n, QStringView singular,
                    std::optional<QStringView> plural = std::nullopt);
// The non-empty names joined with ", "; past `limit` names, ", and N more"; "unnamed" when
// none is left.
QString listPhrase(const QList<QString> &names, qsizetype limit = 6);
// " titled “…”" for a present, non-empty title; else empty.
QString titledPhrase(const std::optional<QString> &title);

// The heading (accessibility title before title) and the accessibility description as
// sentences, followed by `text`, separated by single spaces.
QString withMetadataLeadIn(const DiagramMetadata &metadata, const QString &text);

// The text between curly quotation marks.
QString quoted(QStringView text);

} // namespace ZuvedovIdovev::MermaidAltText
