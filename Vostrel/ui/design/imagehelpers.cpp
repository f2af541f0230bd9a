#include "Vostrel/ui/design/imagehelpers.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace Vostrel {

namespace {

constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";

// Base-83 value of a group; characters outside the alphabet are skipped.
int decode83(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        const char *found = c.unicode() < 128 ? std::strchr(alphabet, char(c.unicode())) : nullptr;
        if (!found || c.unicode() == 0)
            continue;
        value = value * 83 + int(found - alphabet);
    }
    return value;
}

float srgbToLinear(int value)
{
    const float v = float(value) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

int linearToSrgb(float value)
{
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float s = v <= 0.0031308f ? v * 12.92f * 255.0f + 0.5f : (1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f) * 255.0f + 0.5f;
    return std::clamp(int(s), 0, 255);
}

float signPow(float value, float exponent)
{
    return std::copysign(std::pow(std::abs(value), exponent), value);
}

} // namespace

std::optional<QImage> ImageHelpers::fromBlurHash(const QString &hash, QSizeF size, qreal punch)
{
    if (hash.size() < 6)
        return std::nullopt;
    const int sizeFlag = decode83(QStringView(hash).mid(0, 1));
    const int across = sizeFlag % 9 + 1;
    const int down = sizeFlag / 9 + 1;
    const float maxValue = float(decode83(QStringView(hash).mid(1, 1)) + 1) / 166.0f * float(punch);
    if (hash.size() != 4 + 2 * across * down)
        return std::nullopt;
    const int width = int(size.width());
    const int height = int(size.height());
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return std::nullopt;
    std::vector<std::array<float, 3>> colors(across * down);
    const int dc = decode83(QStringView(hash).mid(2, 4));
    colors[0] = {srgbToLinear(dc >> 16), srgbToLinear((dc >> 8) & 255), srgbToLinear(dc & 255)};
    for (int i = 1; i < across * down; ++i) {
        const int value = decode83(QStringView(hash).mid(4 + i * 2, 2));
        colors[i] = {signPow((float(value / (19 * 19)) - 9.0f) / 9.0f, 2.0f) * maxValue,
                     signPow((float((value / 19) % 19) - 9.0f) / 9.0f, 2.0f) * maxValue,
                     signPow((float(value % 19) - 9.0f) / 9.0f, 2.0f) * maxValue};
    }
    constexpr float pi = std::numbers::pi_v<float>;
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            for (int j = 0; j < down; ++j) {
                for (int i = 0; i < across; ++i) {
                    const float basis = std::cos(pi * float(x) * float(i) / float(width))
                                        * std::cos(pi * float(y) * float(j) / float(height));
                    const auto &c = colors[i + j * across];
                    r += c[0] * basis;
                    g += c[1] * basis;
                    b += c[2] * basis;
                }
            }
            line[x * 3] = uchar(linearToSrgb(r));
            line[x * 3 + 1] = uchar(linearToSrgb(g));
            line[x * 3 + 2] = uchar(linearToSrgb(b));
        }
    }
    return image;
}

std::optional<QByteArray> ImageHelpers::jpegData(const QImage &image, qreal compressionFactor)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(qBound(0, qRound(compressionFactor * 100), 100));
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return std::nullopt;
    return bytes;
}

std::optional<QImage> ImageHelpers::resized(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return std::nullopt;
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> ImageHelpers::croppedToFill(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return std::nullopt;
    const QImage scaled = image.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - width) / 2, (scaled.height() - height) / 2, width, height);
}

} // namespace Vostrel
