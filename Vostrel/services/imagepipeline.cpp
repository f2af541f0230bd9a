#include "Vostrel/services/imagepipeline.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtNetwork/QNetworkReply>

namespace Vostrel {

ImageRequest::ImageRequest(const QUrl &url, int maxWidth, QObject *parent)
    : QObject(parent), m_url(url), m_maxWidth(maxWidth)
{
}

void ImageRequest::cancel()
{
    if (m_state != State::loading)
        return;
    m_state = State::cancelled;
    if (m_reply)
        m_reply->abort();
}

void ImageRequest::finish(const QImage &image)
{
    if (m_state != State::loading)
        return;
    if (image.isNull()) {
        m_state = State::failed;
        Q_EMIT failed();
        return;
    }
    m_state = State::loaded;
    m_image = image;
    Q_EMIT loaded(image);
}

ImagePipeline &ImagePipeline::shared()
{
    static ImagePipeline *pipeline = new ImagePipeline;
    return *pipeline;
}

ImagePipeline::ImagePipeline(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    configure(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
              + QStringLiteral("/com.vostrel.image-cache"));
}

void ImagePipeline::configure(const QString &cacheFolder)
{
    m_cacheFolder = cacheFolder;
    // Without a usable folder pictures are kept in memory only.
    auto *cache = new QNetworkDiskCache(m_network);
    cache->setCacheDirectory(cacheFolder);
    cache->setMaximumCacheSize(diskCacheLimit);
    m_network->setCache(cache);
}

QString ImagePipeline::key(const QUrl &url, int maxWidth)
{
    return url.toString() + QLatin1Char('#') + QString::number(maxWidth);
}

std::optional<QImage> ImagePipeline::cached(const QUrl &url, int maxWidth) const
{
    const auto it = m_memory.constFind(key(url, maxWidth));
    if (it == m_memory.cend())
        return std::nullopt;
    return *it;
}

void ImagePipeline::store(const QUrl &url, const QImage &image, const QByteArray &bytes)
{
    if (!url.isValid() || image.isNull())
        return;
    if (m_memory.size() > 256)
        m_memory.clear();
    m_memory.insert(key(url, 0), image);
    // Staged pictures are small (at most 1600 pixels wide); a bounded few are kept.
    if (m_stored.size() >= 64)
        m_stored.clear();
    m_stored.insert(url.toString(), bytes);
}

QImage ImagePipeline::decode(const QByteArray &bytes, int maxWidth)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return {};
    if (maxWidth > 0 && size.width() > maxWidth)
        reader.setScaledSize(QSize(maxWidth, qMax(1, int(qint64(size.height()) * maxWidth / size.width()))));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void ImagePipeline::decodeAsync(QPointer<ImageRequest> request, QByteArray bytes)
{
    if (!request || request->state() != ImageRequest::State::loading)
        return;
    const int maxWidth = request->m_maxWidth;
    const QString cacheKey = key(request->url(), maxWidth);
    QPointer<ImagePipeline> self(this);
    QThreadPool::globalInstance()->start([self, request, bytes = std::move(bytes), maxWidth, cacheKey] {
        const QImage image = decode(bytes, maxWidth);
        if (!self)
            return;
        QMetaObject::invokeMethod(self.data(), [self, request, image, cacheKey] {
            if (!image.isNull() && self) {
                if (self->m_memory.size() > 256)
                    self->m_memory.clear();
                self->m_memory.insert(cacheKey, image);
            }
            if (request)
                request->finish(image);
        }, Qt::QueuedConnection);
    });
}

ImageRequest *ImagePipeline::load(const QUrl &url, int maxWidth, QObject *owner)
{
    auto *request = new ImageRequest(url, maxWidth, owner);
    QPointer<ImageRequest> guarded(request);
    if (auto image = cached(url, maxWidth)) {
        QTimer::singleShot(0, request, [request, image = *image] { request->finish(image); });
        return request;
    }
    const auto fail = [guarded] {
        if (guarded)
            guarded->finish(QImage());
    };
    if (!url.isValid() || url.isEmpty()) {
        QTimer::singleShot(0, request, fail);
    } else if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        QPointer<ImagePipeline> self(this);
        QThreadPool::globalInstance()->start([self, guarded, path] {
            QFile file(path);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly) && file.size() < 256 * 1024 * 1024)
                bytes = file.readAll();
            if (self)
                QMetaObject::invokeMethod(self.data(), [self, guarded, bytes] {
                    if (self)
                        self->decodeAsync(guarded, bytes);
                }, Qt::QueuedConnection);
        });
    } else if (const auto stored = m_stored.constFind(url.toString()); stored != m_stored.cend()) {
        QTimer::singleShot(0, request, [this, guarded, bytes = *stored] { decodeAsync(guarded, bytes); });
    } else if (url.scheme() == QLatin1String("storage")) {
        if (!m_storageLoader) {
            QTimer::singleShot(0, request, fail);
        } else {
            m_storageLoader(url, request, [this, guarded](std::optional<QByteArray> bytes) {
                if (bytes)
                    decodeAsync(guarded, *bytes);
                else if (guarded)
                    guarded->finish(QImage());
            });
        }
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        QNetworkRequest networkRequest(url);
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        QNetworkReply *reply = m_network->get(networkRequest);
        request->m_reply = reply;
        connect(reply, &QNetworkReply::finished, request, [this, reply, guarded] {
            reply->deleteLater();
            if (!guarded)
                return;
            if (reply->error() != QNetworkReply::NoError) {
                guarded->finish(QImage());
                return;
            }
            decodeAsync(guarded, reply->readAll());
        });
        connect(request, &QObject::destroyed, reply, [reply] { reply->abort(); });
    } else {
        QTimer::singleShot(0, request, fail);
    }
    return request;
}

} // namespace Vostrel
