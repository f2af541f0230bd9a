#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace Vostrel {

// A note reduced to plain text, for the quick search and mention candidates.
struct NoteItem
{
    QUuid id;
    QString title;    // "Untitled" for a note without a title
    QString location; // the parent note's title ("Untitled" when empty), or "Notes"
    QString text;

    bool operator==(const NoteItem &) const = default;

    // Builds the item from a note's own title and text and, when the note has a parent that
    // was found, that parent's title.
    static NoteItem make(const QUuid &id, const QString &title, const QString &text,
                         const std::optional<QString> &parentTitle);
};

size_t qHash(const NoteItem &item, size_t seed = 0) noexcept;

} // namespace Vostrel
