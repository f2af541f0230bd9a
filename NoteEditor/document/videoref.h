#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace NoteEditor {

// Payload of a video block: a movie file or a web video link.
struct VideoRef
{
    QString name;
    QUrl url;
    friend bool operator==(const VideoRef &, const VideoRef &) = default;
};

} // namespace NoteEditor
