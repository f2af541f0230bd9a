#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace NoteEditor {

// Payload of an image block. isFilled shows the picture across the block's full width.
struct ImageRef
{
    QString name;
    QUrl url;
    bool isFilled = false;
    friend bool operator==(const ImageRef &, const ImageRef &) = default;
};

} // namespace NoteEditor
