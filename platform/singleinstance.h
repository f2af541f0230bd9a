#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <expected>
#include <memory>

class QLocalServer;

namespace Platform {

struct SingleInstanceError
{
    QString message;
};

// One running program per user and data folder. The first start listens on a local socket
// that only its user may open; a later start hands its arguments (the links it was asked to
// open) to the first and ends. Each hand-off is answered once it was taken, so the later
// start knows it arrived.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // At most this much is read from one later start; the rest is refused.
    static constexpr qsizetype maxMessageBytes = 64 * 1024;

    // `dataFolder` tells two installations of one user apart (tests use temporary ones).
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket path for this user and data folder.
    QString serverName() const { return m_serverName; }

    // True when another start already runs (nothing is listened on then); false when this
    // start now listens as the first.
    std::expected<bool, SingleInstanceError> claim();
    // Hands the arguments to the first start and waits for its answer (blocking, at most
    // `timeoutMs`).
    std::expected<void, SingleInstanceError> handOff(const QStringList &arguments, int timeoutMs = 5000) const;

Q_SIGNALS:
    // A later start handed these arguments over (one line each, empty ones left out).
    void argumentsReceived(const QStringList &arguments);

private:
    void acceptConnection();

    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace Platform
