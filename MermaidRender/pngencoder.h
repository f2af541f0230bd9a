#pragma once

#include <QtCore/QByteArray>

#include <optional>

class QImage;

namespace MermaidRender {

// PNG bytes of an image, written for speed: deflated at a fast level in bands on several
// threads, each row filtered by its left neighbour, which suits diagrams' flat fills and thin
// lines. Colour with alpha (not premultiplied) at 8 bits per channel, or plain colour for
// opaque images. None for a null image or one too large for the format.
std::optional<QByteArray> encodePNG(const QImage &image);

} // namespace MermaidRender
