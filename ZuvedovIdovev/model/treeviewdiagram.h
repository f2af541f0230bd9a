#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// One entry of a tree view; it owns its whole subtree by value.
struct TreeViewNode
{
    QString label;
    // The text after "##" on the entry's line; present and empty when nothing follows it.
    std::optional<QString> description;
    // Written with a trailing "/".
    bool isDirectory = false;
    QList<TreeViewNode> children;

    // Written out: a defaulted comparison of a node that holds a list of its own type makes
    // the list's constrained comparison depend on itself when reached from the diagram.
    friend bool operator==(const TreeViewNode &a, const TreeViewNode &b);
};

// A parsed tree view: file-system-like entries nested by indentation.
struct TreeViewDiagram
{
    QList<TreeViewNode> roots;

    friend bool operator==(const TreeViewDiagram &, const TreeViewDiagram &);
};

size_t qHash(const TreeViewNode &value, size_t seed = 0);
size_t qHash(const TreeViewDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
