#pragma once

#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>

#include <optional>

// A vendor's HTTPS service on 127.0.0.1 with a certificate that openssl makes for the run; the
// client under test trusts it through `clientConfiguration()`. Answers each path from a table
// and records every request head and body.
class HttpsFake : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray location; // a redirect target, sent with a 3xx status
    };
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray head;
        QByteArray body;
    };

    HttpsFake()
    {
        const Certificate &made = certificate();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(made.certificate);
        configuration.setPrivateKey(made.key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_listening = m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_listening && certificate().valid; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QByteArray url(const QByteArray &path) const { return "https://" + host().toUtf8() + path; }
    void answer(const QByteArray &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    const QList<Request> &requests() const { return m_requests; }
    int count(const QByteArray &path) const
    {
        int n = 0;
        for (const Request &request : m_requests)
            n += request.path == path;
        return n;
    }

    static QSslConfiguration clientConfiguration()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({certificate().certificate});
        return configuration;
    }

private:
    struct Certificate
    {
        bool valid = false;
        QSslCertificate certificate;
        QSslKey key;
    };

    static const Certificate &certificate()
    {
        static const Certificate made = []() {
            Certificate result;
            QTemporaryDir folder;
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                           QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                           QStringLiteral("-keyout"), folder.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                           folder.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                           QStringLiteral("subjectAltName=IP:127.0.0.1")});
            if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
                return result;
            QFile certFile(folder.filePath(QStringLiteral("cert.pem")));
            QFile keyFile(folder.filePath(QStringLiteral("key.pem")));
            if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
                return result;
            const auto certificates = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
            result.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
            if (certificates.isEmpty() || result.key.isNull())
                return result;
            result.certificate = certificates.first();
            result.valid = true;
            return result;
        }();
        return made;
    }

    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer->size() < end + 4 + length)
                return;
            const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
            Request request{words.value(0), words.value(1), head, buffer->mid(end + 4, length)};
            buffer->clear();
            m_requests.append(request);
            const Answer answer = m_answers.value(request.path, Answer{404, "Not found.", {}});
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Length: "
                               + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n";
            if (!answer.location.isEmpty())
                reply += "Location: " + answer.location + "\r\n";
            socket->write(reply + "\r\n" + answer.body);
            socket->disconnectFromHost();
        });
    }

    QSslServer m_server;
    bool m_listening = false;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};
