#pragma once

#include "ZuvedovIdovev/model/treeviewdiagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// One entry line of a tree view body: its indentation width (a space 1, a tab 4, box-drawing
// characters read as spaces) and what the line names.
struct TreeViewRow
{
    struct Node
    {
        QString label;
        std::optional<QString> desc;
        bool dir = false;
    };

    qint64 depth = 0;
    Node node;
};

// The tree view grammar, over the whole body text (indentation carries the nesting): after the
// first line that begins with "treeView", one entry per line, "name/" for a directory, an
// optional "## description". The first entry's indentation is the root level; an entry
// indented between a sibling group's level and its parent's ends the tree there. No diagram
// without an entry. Linear in the text; the nesting depth is at most about the square root of
// eight times the text length, since every level needs a wider indentation than the last.
std::optional<TreeViewDiagram> parseTreeView(QStringView body);

// One group of siblings from `rows`, starting at `index` (advanced past the rows it takes):
// the rows at the first one's depth, each with the deeper rows after it as its children.
QList<TreeViewNode> buildTreeViewNodes(qint64 minimumDepth, qsizetype &index,
                                       const QList<TreeViewRow> &rows);

std::optional<MermaidDiagram> treeViewGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
