#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace NoteEditor {

// Payload of a file block.
struct FileRef
{
    QString name;
    QUrl url;
    friend bool operator==(const FileRef &, const FileRef &) = default;
};

} // namespace NoteEditor
