#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A commit graph: commits in creation order, each on a named branch, linked to its parents by
// position in `commits`.
struct GitGraph
{
    struct Commit
    {
        QString id;
        QString branch;
        std::optional<QString> tag;
        bool isMerge = false;
        QList<qint64> parents; // first parent first
        bool hasExplicitID = false;

        friend bool operator==(const Commit &, const Commit &);
    };

    QList<Commit> commits;
    QList<QString> branches;

    friend bool operator==(const GitGraph &, const GitGraph &);
};

size_t qHash(const GitGraph::Commit &value, size_t seed = 0);
size_t qHash(const GitGraph &value, size_t seed = 0);

} // namespace ZuvedovIdovev
