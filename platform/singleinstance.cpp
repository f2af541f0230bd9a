#include "platform/singleinstance.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcSingleInstance, "vostrel.platform.singleinstance")

// A hand-off ends with an empty line; the answer is one line.
constexpr char kAnswer[] = "ok\n";
} // namespace

namespace Platform {

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent) : QObject(parent)
{
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    // The user id keeps two users of one /tmp apart when there is no runtime folder.
    m_serverName = QStringLiteral("%1/vostrel-%2-%3.socket").arg(runtime).arg(::getuid()).arg(digest);
}

SingleInstance::~SingleInstance() = default;

std::expected<bool, SingleInstanceError> SingleInstance::claim()
{
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(1000))
            return true;
    }
    // Nobody answers: a socket file left by a crash is removed before listening.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        const QString error = m_server->errorString();
        m_server.reset();
        return std::unexpected(SingleInstanceError{error});
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
            if (buffer.size() > maxMessageBytes) {
                qCWarning(lcSingleInstance) << "Refused an oversized hand-off from another start";
                socket->abort();
                return;
            }
            if (!buffer.endsWith("\n\n")) {
                socket->setProperty("buffer", buffer);
                return;
            }
            socket->setProperty("buffer", QByteArray());
            QStringList arguments;
            for (const QByteArray &line : buffer.split('\n')) {
                if (!line.isEmpty())
                    arguments.append(QString::fromUtf8(line));
            }
            socket->write(kAnswer);
            socket->flush();
            Q_EMIT argumentsReceived(arguments);
        });
    }
}

std::expected<void, SingleInstanceError> SingleInstance::handOff(const QStringList &arguments, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return std::unexpected(SingleInstanceError{socket.errorString()});
    QByteArray message;
    for (const QString &argument : arguments) {
        // A line break inside an argument would split it in two.
        if (argument.contains(u'\n') || argument.contains(u'\r'))
            continue;
        message += argument.toUtf8() + '\n';
    }
    message += message.isEmpty() ? "\n\n" : "\n";
    if (message.size() > maxMessageBytes)
        return std::unexpected(SingleInstanceError{QStringLiteral("too many arguments to hand over")});
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::unexpected(SingleInstanceError{socket.errorString()});
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return std::unexpected(SingleInstanceError{QStringLiteral("the running Vostrel did not answer")});
        answer += socket.readAll();
    }
    if (answer != kAnswer)
        return std::unexpected(SingleInstanceError{QStringLiteral("the running Vostrel gave an unexpected answer")});
    return {};
}

} // namespace Platform
