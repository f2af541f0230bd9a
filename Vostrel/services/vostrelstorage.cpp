#include "Vostrel/services/vostrelstorage.h"

#include "platform/backend/backendclient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMimeDatabase>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

namespace Vostrel {

namespace {

Platform::BackendError failure(Platform::BackendError::Kind kind, const QString &message)
{
    return Platform::BackendError{kind, 0, std::nullopt, message, {}, {}};
}

} // namespace

VostrelStorage::VostrelStorage(Platform::BackendClient &client, QString bucket) : m_client(&client), m_bucket(std::move(bucket)) {}

bool VostrelStorage::isStoredFileURL(const QUrl &url) const
{
    return url.scheme() == QLatin1String("storage") && !url.host().isEmpty() && url.host() == m_bucket;
}

QString VostrelStorage::objectPath(const QUrl &reference)
{
    return reference.path(QUrl::FullyDecoded).mid(1);
}

void VostrelStorage::upload(const QUrl &localFile, const QUrl &reference, const QString &contentType, QObject *context,
                            Done done)
{
    QFile file(localFile.toLocalFile());
    if (!m_client || !localFile.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
        const Platform::BackendError error = failure(Platform::BackendError::Kind::InvalidReply,
                                                     QStringLiteral("the file to upload cannot be read"));
        QTimer::singleShot(0, context ? context : qApp, [done, error] { done(std::unexpected(error)); });
        return;
    }
    m_client->uploadObject(m_bucket, objectPath(reference), file.readAll(), contentType, context, std::move(done));
}

void VostrelStorage::download(const QUrl &reference, QObject *context, DataDone done)
{
    if (!m_client) {
        QTimer::singleShot(0, context ? context : qApp, [done] {
            done(std::unexpected(failure(Platform::BackendError::Kind::NotConfigured, QStringLiteral("no backend client"))));
        });
        return;
    }
    m_client->downloadObject(m_bucket, objectPath(reference), context, std::move(done));
}

void StorageDownload::cancel()
{
    if (!m_state || m_state->cancelled || m_state->finished)
        return;
    m_state->cancelled = true;
    if (m_state->abort)
        m_state->abort();
}

StorageDataLoader::StorageDataLoader(Platform::BackendClient &client, QString bucket, QObject *parent)
    : QObject(parent), m_storage(client, std::move(bucket)), m_network(new QNetworkAccessManager(this))
{
}

StorageDataLoader::~StorageDataLoader() = default;

StorageDownload StorageDataLoader::load(const QUrl &url, DataCallback data, Completion completion)
{
    if (!m_storage.isStoredFileURL(url))
        return loadStandard(url, std::move(data), std::move(completion));
    StorageDownload handle;
    handle.m_state = std::make_shared<StorageDownload::State>();
    auto state = handle.m_state;
    // The fetch answers to a context of its own, so that cancelling can silence it.
    auto *context = new QObject(this);
    // Weak: the state owns this function, so a strong capture would keep both alive for good.
    state->abort = [weak = std::weak_ptr<StorageDownload::State>(state), context, completion] {
        if (const auto state = weak.lock())
            state->finished = true;
        context->deleteLater();
        QTimer::singleShot(0, [completion] {
            completion(failure(Platform::BackendError::Kind::Cancelled, QStringLiteral("cancelled")));
        });
    };
    m_storage.download(url, context, [state, context, url, data, completion](std::expected<QByteArray, Platform::BackendError> result) {
        if (state->finished)
            return;
        state->finished = true;
        context->deleteLater();
        if (!result) {
            completion(result.error());
            return;
        }
        // Whatever the bytes are, the pipeline decodes them by content.
        data(*result, Response{url, QStringLiteral("image/jpeg"), result->size()});
        completion(std::nullopt);
    });
    return handle;
}

StorageDownload StorageDataLoader::loadStandard(const QUrl &url, DataCallback data, Completion completion)
{
    StorageDownload handle;
    handle.m_state = std::make_shared<StorageDownload::State>();
    auto state = handle.m_state;
    const bool fetchable = url.isLocalFile() || url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!fetchable) {
        state->finished = true;
        QTimer::singleShot(0, this, [completion, url] {
            completion(failure(Platform::BackendError::Kind::InvalidReply,
                               QStringLiteral("unsupported URL scheme \"%1\"").arg(url.scheme())));
        });
        return handle;
    }
    QNetworkReply *reply = m_network->get(QNetworkRequest(url));
    state->abort = [reply] { reply->abort(); };
    connect(reply, &QNetworkReply::finished, this, [state, reply, url, data, completion] {
        reply->deleteLater();
        state->finished = true;
        if (state->cancelled) {
            completion(failure(Platform::BackendError::Kind::Cancelled, QStringLiteral("cancelled")));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            completion(failure(Platform::BackendError::Kind::Network, reply->errorString()));
            return;
        }
        const QByteArray bytes = reply->readAll();
        QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        if (type.isEmpty())
            type = QMimeDatabase().mimeTypeForData(bytes).name();
        data(bytes, Response{url, type, bytes.size()});
        completion(std::nullopt);
    });
    return handle;
}

} // namespace Vostrel
