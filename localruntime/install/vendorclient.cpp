#include "localruntime/install/vendorclient.h"

#include <QCoro/QCoroSignal>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

namespace LocalRuntime {

QUrl VendorHosts::https(const QString &host, const QString &path)
{
    return QUrl(QStringLiteral("https://") + host + path, QUrl::StrictMode);
}

VendorClient::VendorClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

VendorClient::~VendorClient() = default;

namespace {

// A refused or endless redirect is an answer that is not acceptable, not a lost connection.
bool isRedirectRefusal(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
}

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    }
};

} // namespace

QCoro::Task<std::expected<HTTPAnswer, Failure>> VendorClient::fetch(QNetworkRequest request, QByteArray method,
                                                                    QByteArray body, qint64 maxBody)
{
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network->sendCustomRequest(request, method, body));
    auto answer = std::make_shared<HTTPAnswer>();
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, answer, maxBody]() {
        if (answer->oversize)
            return;
        const QByteArray chunk = raw->readAll();
        if (answer->body.size() + chunk.size() > maxBody) {
            answer->oversize = true;
            raw->abort();
            return;
        }
        answer->body += chunk;
    });
    if (!raw->isFinished()) {
        auto finished = qCoro(raw, &QNetworkReply::finished);
        co_await finished;
    }
    if (!answer->oversize) {
        const QByteArray rest = raw->readAll();
        if (answer->body.size() + rest.size() > maxBody)
            answer->oversize = true;
        else
            answer->body += rest;
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer->finalURL = raw->url();
    if (status.isValid()) {
        answer->status = status.toInt();
    } else if (!answer->oversize && !isRedirectRefusal(raw->error()) && raw->error() != QNetworkReply::NoError) {
        co_return std::unexpected(Failure::system(raw->errorString()));
    }
    if (answer->oversize)
        answer->body.clear();
    co_return *answer;
}

QCoro::Task<std::expected<HTTPDownload, Failure>> VendorClient::download(QUrl url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    const QString path = QDir::tempPath() + QStringLiteral("/VostrelDownload-")
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't write %1: %2").arg(path, file->errorString())));
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network->get(request));
    QNetworkReply *raw = reply.get();
    auto writeFailed = std::make_shared<bool>(false);
    const auto drain = [raw, file, writeFailed]() {
        const QByteArray chunk = raw->readAll();
        if (!*writeFailed && !chunk.isEmpty() && file->write(chunk) != chunk.size()) {
            *writeFailed = true;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, drain);
    if (!raw->isFinished()) {
        auto finished = qCoro(raw, &QNetworkReply::finished);
        co_await finished;
    }
    drain();
    file->close();
    if (*writeFailed) {
        QFile::remove(path);
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't write %1.").arg(path)));
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && !isRedirectRefusal(raw->error()) && raw->error() != QNetworkReply::NoError) {
        QFile::remove(path);
        co_return std::unexpected(Failure::system(raw->errorString()));
    }
    co_return HTTPDownload{status.isValid() ? status.toInt() : 0, path};
}

} // namespace LocalRuntime
