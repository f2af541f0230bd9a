#pragma once

#include <QtCore/QString>

namespace NoteEditor {

// Payload of a bookmark block. The address stays text, never a parsed URL.
struct BookmarkRef
{
    QString url;
    QString title;
    bool isCompact = false;
    friend bool operator==(const BookmarkRef &, const BookmarkRef &) = default;
};

} // namespace NoteEditor
