#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace NoteEditor {

// What a bookmark card shows of the page it points at.
struct LinkPreview
{
    std::optional<QString> title;
    std::optional<QString> summary;
    std::optional<QImage> image;
    std::optional<QImage> icon;
};

} // namespace NoteEditor
