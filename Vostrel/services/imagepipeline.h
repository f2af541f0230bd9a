#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace Vostrel {

class ImagePipeline;

// One picture being loaded for one view. It reports once: `loaded` or `failed`. Cancelling (or
// destroying it) drops the work; a cancelled request reports nothing.
class ImageRequest : public QObject
{
    Q_OBJECT
public:
    enum class State { loading, loaded, failed, cancelled };

    State state() const { return m_state; }
    QImage image() const { return m_image; }
    QUrl url() const { return m_url; }
    void cancel();

Q_SIGNALS:
    void loaded(const QImage &image);
    void failed();

private:
    friend class ImagePipeline;
    ImageRequest(const QUrl &url, int maxWidth, QObject *parent);
    void finish(const QImage &image);

    QUrl m_url;
    int m_maxWidth;
    State m_state = State::loading;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};

// The shared image pipeline of every remote picture: a disk cache of downloaded bytes
// ("com.vostrel.image-cache", 150 MiB), a small memory cache of decoded pictures, and decoding
// off the GUI thread. Pictures are scaled down to the width asked for while decoding; a
// broken or oversized picture fails (views then show their placeholder) and never stalls.
class ImagePipeline : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 diskCacheLimit = 157'286'400;
    static constexpr qint64 maxPixels = 64'000'000;

    static ImagePipeline &shared();
    // Replaces the shared pipeline's disk cache folder (tests point it at a temporary one).
    void configure(const QString &cacheFolder);
    QString cacheFolder() const { return m_cacheFolder; }

    // Fetches a stored-file reference ("storage://…") of the backend; none fails such loads.
    using StorageLoader = std::function<void(const QUrl &url, QObject *context, std::function<void(std::optional<QByteArray>)>)>;
    void setStorageLoader(StorageLoader loader) { m_storageLoader = std::move(loader); }

    // A request owned by `owner`; 0 means no width limit. A decoded picture already in memory
    // is reported on the next turn of the event loop, never during the call.
    ImageRequest *load(const QUrl &url, int maxWidth, QObject *owner);
    // The decoded picture in memory, if any.
    std::optional<QImage> cached(const QUrl &url, int maxWidth) const;
    void clearMemoryCache() { m_memory.clear(); }
    // Keeps a picture made here (a staged upload) under its reference: the decoded picture in
    // memory, its bytes for later loads of the reference at any width.
    void store(const QUrl &url, const QImage &image, const QByteArray &bytes);

    // Decodes `bytes`, scaled to `maxWidth` (never enlarged); a null image for unreadable,
    // empty or oversized pictures.
    static QImage decode(const QByteArray &bytes, int maxWidth);

private:
    explicit ImagePipeline(QObject *parent = nullptr);
    void decodeAsync(QPointer<ImageRequest> request, QByteArray bytes);
    static QString key(const QUrl &url, int maxWidth);

    QString m_cacheFolder;
    QNetworkAccessManager *m_network = nullptr;
    StorageLoader m_storageLoader;
    QHash<QString, QImage> m_memory;
    QHash<QString, QByteArray> m_stored;
};

} // namespace Vostrel
