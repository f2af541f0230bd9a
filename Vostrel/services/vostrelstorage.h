#pragma once

#include "platform/backend/backenderror.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace Platform {
class BackendClient;
}

namespace Vostrel {

// Files in the backend's storage, named by stored-file references: "storage://<bucket>/<path>"
// (the path percent-decoded, without its leading "/"). Uses the one backend client.
class VostrelStorage
{
public:
    static constexpr auto filesBucket = "files";

    explicit VostrelStorage(Platform::BackendClient &client, QString bucket = QString::fromLatin1(filesBucket));

    QString bucket() const { return m_bucket; }
    // Scheme "storage" and this bucket as host.
    bool isStoredFileURL(const QUrl &url) const;
    // The object path a reference names.
    static QString objectPath(const QUrl &reference);

    using Done = std::function<void(std::expected<void, Platform::BackendError>)>;
    using DataDone = std::function<void(std::expected<QByteArray, Platform::BackendError>)>;
    // Uploads the local file to the reference's object, replacing one that is there, with
    // cache control of an hour. A file that cannot be read fails before anything is sent.
    void upload(const QUrl &localFile, const QUrl &reference, const QString &contentType, QObject *context, Done done);
    void download(const QUrl &reference, QObject *context, DataDone done);

private:
    QPointer<Platform::BackendClient> m_client;
    QString m_bucket;
};

// One fetch of a StorageDataLoader; cancelling it ends the fetch with a Cancelled error.
class StorageDownload
{
public:
    void cancel();
    bool isCancelled() const { return m_state && m_state->cancelled; }

private:
    friend class StorageDataLoader;
    struct State
    {
        bool cancelled = false;
        bool finished = false;
        std::function<void()> abort;
    };
    std::shared_ptr<State> m_state;
};

// The image views' loader of bytes by URL: stored-file references of its bucket come from the
// storage (announced as "image/jpeg" with their length); every other URL goes to the
// standard loader (web and file URLs; others fail there). `data` runs at most once with all
// the bytes, then `completion` exactly once (with the error of a failed or cancelled fetch,
// and then `data` is not called). Main thread.
class StorageDataLoader : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        QUrl url;
        QString mimeType;
        qint64 expectedContentLength = 0;
    };
    using DataCallback = std::function<void(const QByteArray &, const Response &)>;
    using Completion = std::function<void(std::optional<Platform::BackendError>)>;

    StorageDataLoader(Platform::BackendClient &client, QString bucket = QString::fromLatin1(VostrelStorage::filesBucket),
                      QObject *parent = nullptr);
    ~StorageDataLoader() override;

    StorageDownload load(const QUrl &url, DataCallback data, Completion completion);

private:
    StorageDownload loadStandard(const QUrl &url, DataCallback data, Completion completion);

    VostrelStorage m_storage;
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace Vostrel
