#include "NoteEditor/blockviews/imageblockview.h"

#include <algorithm>

namespace NoteEditor {

QSizeF ImageBlockView::pictureSize(const Block &block, const std::optional<QSizeF> &mediaSize,
                                   double available)
{
    if (!block.image)
        return QSizeF(available, placeholderHeight);
    if (!mediaSize || block.image->isFilled || mediaSize->width() <= 0
        || mediaSize->height() <= 0)
        return QSizeF(available, std::clamp(available * 0.53, 190.0, 400.0));
    const double nw = mediaSize->width();
    const double nh = mediaSize->height();
    double width = std::min(nw, available);
    double height = width * nh / nw;
    if (height > 480) {
        height = 480;
        width = 480 * nw / nh;
    }
    return QSizeF(width, height);
}

} // namespace NoteEditor
