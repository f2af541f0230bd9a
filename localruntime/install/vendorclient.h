#pragma once

#include "localruntime/failure.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QSslConfiguration>

#include <chrono>
#include <expected>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace LocalRuntime {

// The vendors' hosts (each may carry a port). Defaults for the public services; the host keeps
// them as settings with a setter so that tests and other installs point elsewhere.
struct VendorHosts
{
    QString npmRegistry = QStringLiteral("registry.npmjs.org");
    QString claudeInstall = QStringLiteral("claude.ai");
    QString claudeDownloads = QStringLiteral("downloads.claude.ai");
    QString codexWeb = QStringLiteral("chatgpt.com");
    QString cursorWeb = QStringLiteral("cursor.com");
    QString releaseAPI = QStringLiteral("api.github.com");
    QString cursorDashboard = QStringLiteral("api2.cursor.sh");

    // "https://" + host + path.
    static QUrl https(const QString &host, const QString &path);
};

// An HTTP answer read whole into memory.
struct HTTPAnswer
{
    int status = 0;   // 0 when the answer was no HTTP answer (a refused redirect among them)
    QUrl finalURL;    // after redirects
    QByteArray body;
    bool oversize = false; // the body passed the caller's limit and was not read further
};

// A body stored in an owner-only temporary file that the caller removes.
struct HTTPDownload
{
    int status = 0;
    QString file;
};

// The HTTPS client of the installers, release checks and usage requests. Redirects are followed
// only from https to https. Tests hand it a TLS configuration that trusts their own certificate.
class VendorClient : public QObject
{
    Q_OBJECT

public:
    explicit VendorClient(QObject *parent = nullptr);
    ~VendorClient() override;

    void setSslConfiguration(std::optional<QSslConfiguration> configuration) { m_ssl = std::move(configuration); }

    // Sends `request` and reads at most `maxBody` bytes of the answer. A transport failure (no
    // connection, time-out, refused certificate) is a `Failure::system` with Qt's text.
    QCoro::Task<std::expected<HTTPAnswer, Failure>> fetch(QNetworkRequest request, QByteArray method, QByteArray body,
                                                          qint64 maxBody);
    // GET `url` into a fresh owner-only file below the temporary folder.
    QCoro::Task<std::expected<HTTPDownload, Failure>> download(QUrl url, std::chrono::milliseconds timeout);

private:
    QNetworkAccessManager *m_network = nullptr;
    std::optional<QSslConfiguration> m_ssl;
};

} // namespace LocalRuntime
