#include "NoteEditor/blockviews/imagepointsize.h"

#include <QtGui/QImage>
#include <QtGui/QImageReader>

namespace NoteEditor {

std::optional<QSizeF> imagePointSize(const QString &filePath)
{
    QImageReader reader(filePath);
    reader.setAutoTransform(false);
    const QImageIOHandler::Transformations transformation = reader.transformation();
    QImage image;
    if (!reader.read(&image) || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // A file without a stated resolution reads back with QImage's own default; that counts as
    // none.
    const int defaultDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    double dpi = 72;
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterX() != defaultDotsPerMeter)
        dpi = image.dotsPerMeterX() * 0.0254;
    double width = image.width() * 72.0 / dpi;
    double height = image.height() * 72.0 / dpi;
    if (transformation & QImageIOHandler::TransformationRotate90)
        std::swap(width, height);
    return QSizeF(width, height);
}

} // namespace NoteEditor
