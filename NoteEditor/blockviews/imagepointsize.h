#pragma once

#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace NoteEditor {

// A picture file's size in points: pixels x 72 / its horizontal resolution (72 when the file
// states none); a picture turned a quarter by its orientation swaps width and height. None when
// the file cannot be read or a side is not positive.
std::optional<QSizeF> imagePointSize(const QString &filePath);

} // namespace NoteEditor
