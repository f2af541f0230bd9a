#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QSizeF>

#include <optional>

namespace NoteEditor {

// Geometry of the image block's picture.
class ImageBlockView
{
public:
    // Height of the placeholder of an image block that has no picture reference.
    static constexpr double placeholderHeight = 190;

    // The picture's size within the available column width: the known size shrunk to the
    // column and to 480 points of height; a filled picture or one of unknown size takes the
    // column's width and 0.53 of it in height, kept between 190 and 400.
    static QSizeF pictureSize(const Block &block, const std::optional<QSizeF> &mediaSize,
                              double available);
};

} // namespace NoteEditor
