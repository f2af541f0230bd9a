#include "MermaidRender/pngencoder.h"

#include <QtCore/QtEndian>
#include <QtGui/QImage>

#include <zlib.h>

#include <cstring>
#include <thread>
#include <vector>

namespace MermaidRender {

namespace {

void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(length, 4);
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start));
    char crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    out.append(crcBytes, 4);
}

// One band of rows, filtered and deflated on its own; bands end on a byte boundary
// (a sync flush) so they can be joined into one stream, the last one finishing it.
struct Band
{
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    QByteArray deflated;
    uLong adler = 1;
    bool ok = false;
};

void deflateBand(const QImage &image, int channels, Band &band)
{
    const qint64 rowBytes = qint64(image.width()) * channels;
    z_stream stream{};
    // Raw deflate: the bands share one zlib header and checksum, written around them.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        return;
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong((rowBytes + 1) * band.rowCount))) + 16);
    stream.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    std::vector<unsigned char> row(size_t(rowBytes) + 1);
    row[0] = 1; // "Sub": each byte minus the same channel of the pixel to its left
    bool failed = false;
    for (int i = 0; i < band.rowCount && !failed; ++i) {
        const uchar *line = image.constScanLine(band.firstRow + i);
        unsigned char *out = row.data() + 1;
        std::memcpy(out, line, size_t(channels));
        for (qint64 b = channels; b < rowBytes; ++b)
            out[b] = static_cast<unsigned char>(line[b] - line[b - channels]);
        band.adler = adler32(band.adler, row.data(), uInt(row.size()));
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        const bool lastRow = i + 1 == band.rowCount;
        const int flush = !lastRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
        const int result = deflate(&stream, flush);
        failed = result == Z_STREAM_ERROR || stream.avail_in != 0 || (flush == Z_FINISH && result != Z_STREAM_END);
    }
    band.ok = !failed;
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
}

} // namespace

std::optional<QByteArray> encodePNG(const QImage &source)
{
    if (source.isNull())
        return std::nullopt;
    const bool opaque = !source.hasAlphaChannel();
    // RGBA8888 is unpremultiplied, as PNG wants; Qt converts from premultiplied in one pass.
    const QImage image = source.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (image.isNull())
        return std::nullopt;
    const int channels = opaque ? 3 : 4;
    const qint64 rowBytes = qint64(image.width()) * channels;
    // PNG sizes are 31-bit, and zlib counts in 32-bit units.
    if (rowBytes + 1 > 0x7fffffff / qMax(1, image.height()))
        return std::nullopt;

    // Large images are deflated in bands on several threads; small ones in one.
    constexpr int minimumBandRows = 128;
    const int threads = int(qBound(1u, std::thread::hardware_concurrency(), 8u));
    const int bandCount = qBound(1, image.height() / minimumBandRows, threads);
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    const int rowsPerBand = (image.height() + bandCount - 1) / bandCount;
    for (int i = 0; i < bandCount; ++i) {
        bands[size_t(i)].firstRow = i * rowsPerBand;
        bands[size_t(i)].rowCount = qMin(rowsPerBand, image.height() - i * rowsPerBand);
        bands[size_t(i)].last = i + 1 == bandCount;
    }
    {
        std::vector<std::jthread> workers;
        for (size_t i = 1; i < bands.size(); ++i)
            workers.emplace_back([&image, channels, &band = bands[i]] { deflateBand(image, channels, band); });
        deflateBand(image, channels, bands[0]);
    }
    QByteArray compressed;
    compressed.append("\x78\x01", 2); // deflate, 32 KiB window, fastest level
    uLong adler = 1;
    for (const Band &band : bands) {
        if (!band.ok)
            return std::nullopt;
        compressed.append(band.deflated);
        const qint64 length = (rowBytes + 1) * band.rowCount;
        adler = adler32_combine(adler, band.adler, z_off_t(length));
    }
    char checksum[4];
    qToBigEndian<quint32>(quint32(adler), checksum);
    compressed.append(checksum, 4);

    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(image.width()), header.data());
    qToBigEndian<quint32>(quint32(image.height()), header.data() + 4);
    header[8] = 8;              // bits per channel
    header[9] = opaque ? 2 : 6; // colour, or colour with alpha
    // deflate, adaptive filtering, no interlace: the three zero bytes left

    QByteArray png;
    png.reserve(compressed.size() + 64);
    png.append("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace MermaidRender
