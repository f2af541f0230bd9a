#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <optional>

namespace Platform {

struct SecretStoreError
{
    QString message;
    bool operator==(const SecretStoreError &) const = default;
};

// Secrets of this user (tokens, this computer's identifier) in the desktop's Secret Service
// through qtkeychain, under one service name. When no Secret Service answers, the secrets are
// kept in memory for this run only and `persistenceUnavailable` is emitted once, so that the
// user can be told; nothing is ever written elsewhere in the clear. Answers arrive later on
// `context`'s thread, and not at all once `context` is gone. GUI thread.
class SecretStore : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        SecretService, // falls back to memory when the service is missing
        MemoryOnly,    // tests and runs without a desktop session
    };
    explicit SecretStore(QString service, Mode mode = Mode::SecretService, QObject *parent = nullptr);
    ~SecretStore() override;

    // The application's store ("com.brenvik.Vostrel"); tests install their own.
    static SecretStore &shared();
    static void setShared(SecretStore *store);

    QString service() const { return m_service; }
    // False once the Secret Service was found missing (or in MemoryOnly mode).
    bool isPersistent() const { return m_mode == Mode::SecretService && !m_fellBack; }

    using ReadDone = std::function<void(std::expected<std::optional<QByteArray>, SecretStoreError>)>;
    using Done = std::function<void(std::expected<void, SecretStoreError>)>;
    // Nothing stored gives nullopt, not an error. Virtual so that a test can watch which
    // secrets a flow touches.
    virtual void read(const QString &key, QObject *context, ReadDone done);
    virtual void write(const QString &key, const QByteArray &secret, QObject *context, Done done = {});
    virtual void remove(const QString &key, QObject *context, Done done = {});

Q_SIGNALS:
    void persistenceUnavailable();

private:
    void fallBack(const QString &why);
    void answer(QObject *context, std::function<void()> job);

    QString m_service;
    Mode m_mode;
    bool m_fellBack = false;
    QHash<QString, QByteArray> m_memory;
};

} // namespace Platform
