#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace NoteEditor {

// What a video card shows of a video beyond its poster.
struct YouTubeDetails
{
    std::optional<QString> channel;
    std::optional<QImage> avatar;
    std::optional<qint64> duration;
    std::optional<qint64> views;
    std::optional<qint64> likes;
};

} // namespace NoteEditor
