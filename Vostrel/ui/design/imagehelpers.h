#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <optional>

namespace Vostrel {

// Placeholders from blur hashes, and the re-encoding, resizing and cropping of pictures before
// upload or display.
class ImageHelpers
{
public:
    // The published BlurHash format: an RGB image of the integer part of `size`, or none for a
    // hash of the wrong length or an empty size. Characters outside the alphabet count as 0.
    static std::optional<QImage> fromBlurHash(const QString &hash, QSizeF size, qreal punch = 1.0);
    // JPEG bytes at a compression factor of 0 (smallest) to 1 (best); none for a null image.
    static std::optional<QByteArray> jpegData(const QImage &image, qreal compressionFactor);
    // Exactly `width` × `height` pixels, stretched; none for a null image or an empty size.
    static std::optional<QImage> resized(const QImage &image, int width, int height);
    // Scaled to cover `width` × `height` and cropped about the centre.
    static std::optional<QImage> croppedToFill(const QImage &image, int width, int height);
};

} // namespace Vostrel
