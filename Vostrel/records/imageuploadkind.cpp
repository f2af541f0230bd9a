#include "Vostrel/records/imageuploadkind.h"

#include <QtGui/QPainter>

#include <cmath>
#include <limits>

namespace Vostrel {

namespace {

constexpr double coverWidth = 1600;
constexpr double iconSide = 135;
constexpr double workspaceWidth = 200;
constexpr double squareSide = 300;

ImageUploadError emptyPicture()
{
    return {ImageUploadError::Code::emptyPicture, QStringLiteral("The picture has no width or height.")};
}

ImageUploadError notDrawable()
{
    return {ImageUploadError::Code::notDrawable, QStringLiteral("The picture cannot be drawn at that size.")};
}

// Whole pixels not above `value`; refuses what a QImage cannot hold.
std::expected<int, ImageUploadError> pixels(double value)
{
    if (!std::isfinite(value))
        return std::unexpected(notDrawable());
    // A ratio computed in floating point may land a hair under a whole number it means.
    const double floored = std::floor(value + 1e-9);
    if (floored < 1 || floored > 32767)
        return std::unexpected(notDrawable());
    return static_cast<int>(floored);
}

// Scales so that the shorter side becomes `side`; nothing is cut.
std::expected<QSize, ImageUploadError> fillSize(const QSizeF &nominal, double side)
{
    const double scale = std::max(side / nominal.width(), side / nominal.height());
    auto width = pixels(nominal.width() * scale);
    if (!width)
        return std::unexpected(width.error());
    auto height = pixels(nominal.height() * scale);
    if (!height)
        return std::unexpected(height.error());
    return QSize(*width, *height);
}

std::expected<QSize, ImageUploadError> fixedWidthSize(const QSizeF &nominal, double width)
{
    auto height = pixels(width / (nominal.width() / nominal.height()));
    if (!height)
        return std::unexpected(height.error());
    return QSize(static_cast<int>(width), *height);
}

std::expected<QImage, ImageUploadError> resized(const QImage &picture, const QSize &size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return std::unexpected(notDrawable());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    painter.end();
    return out;
}

} // namespace

QString ImageUploadKind::folderPath(const QString &userId) const
{
    if (m_kind == Kind::profile)
        return QStringLiteral("users/%1/profile").arg(userId);
    return QStringLiteral("workspaces/%1").arg(m_workspaceId);
}

std::expected<QSize, ImageUploadError> ImageUploadKind::targetSize(const QSizeF &nominal) const
{
    if (!std::isfinite(nominal.width()) || !std::isfinite(nominal.height()) || nominal.width() <= 0
        || nominal.height() <= 0)
        return std::unexpected(emptyPicture());
    switch (m_kind) {
    case Kind::cover:
        return fixedWidthSize(nominal, coverWidth);
    case Kind::icon:
        return fillSize(nominal, iconSide);
    case Kind::workspace:
        return fixedWidthSize(nominal, workspaceWidth);
    case Kind::agent:
    case Kind::profile:
        return QSize(static_cast<int>(squareSide), static_cast<int>(squareSide));
    }
    return std::unexpected(notDrawable());
}

std::expected<QImage, ImageUploadError> ImageUploadKind::preparedImage(const QImage &picture) const
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return std::unexpected(emptyPicture());
    // Nominal size in points: a picture of higher pixel density counts at its logical size.
    const QSizeF nominal = QSizeF(picture.size()) / picture.devicePixelRatio();
    auto target = targetSize(nominal);
    if (!target)
        return std::unexpected(target.error());
    if (m_kind != Kind::agent && m_kind != Kind::profile)
        return resized(picture, *target);

    auto scaledSize = fillSize(nominal, squareSide);
    if (!scaledSize)
        return std::unexpected(scaledSize.error());
    auto scaled = resized(picture, *scaledSize);
    if (!scaled)
        return scaled;
    const int x = (scaledSize->width() - target->width()) / 2;
    const int y = (scaledSize->height() - target->height()) / 2;
    QImage cropped = scaled->copy(QRect(QPoint(x, y), *target));
    if (cropped.isNull())
        return std::unexpected(notDrawable());
    return cropped;
}

} // namespace Vostrel
