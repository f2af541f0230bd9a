#pragma once

#include "ZuvedovIdovev/model/kanbanboard.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The kanban grammar: lines at the smallest indentation are columns, deeper ones cards of the
// latest column. No diagram without a content line after the header.
std::optional<KanbanBoard> parseKanban(QStringView body);

// The visible label: the text before any "@", or what its brackets enclose.
QString kanbanLabel(QStringView trimmedText);

// A card with its ticket and priority read from an "@{ ... }" metadata block.
KanbanBoard::Card kanbanCard(QStringView trimmedText);

std::optional<MermaidDiagram> kanbanGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
