#include "platform/secretstore.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSecrets, "platform.secrets")

namespace Platform {

namespace {

SecretStore *installedStore = nullptr;

// The job failed because nothing answers for the Secret Service (no D-Bus session, no
// keyring daemon), not because of this entry.
bool serviceMissing(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
    case QKeychain::AccessDenied:
        return true;
    default:
        return false;
    }
}

} // namespace

SecretStore::SecretStore(QString service, Mode mode, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_mode(mode)
{
}

SecretStore::~SecretStore()
{
    if (installedStore == this)
        installedStore = nullptr;
}

SecretStore &SecretStore::shared()
{
    if (installedStore)
        return *installedStore;
    static SecretStore store(QStringLiteral("com.brenvik.Vostrel"));
    return store;
}

void SecretStore::setShared(SecretStore *store)
{
    installedStore = store;
}

void SecretStore::fallBack(const QString &why)
{
    if (m_fellBack)
        return;
    m_fellBack = true;
    // The reason comes from the keyring layer and names no secret.
    qCWarning(lcSecrets).noquote() << "no Secret Service; secrets are kept for this run only:" << why;
    Q_EMIT persistenceUnavailable();
}

void SecretStore::answer(QObject *context, std::function<void()> job)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(0, this, [guard, hasContext, job = std::move(job)] {
        if (!hasContext || guard)
            job();
    });
}

void SecretStore::read(const QString &key, QObject *context, ReadDone done)
{
    if (!isPersistent()) {
        const std::optional<QByteArray> value = m_memory.contains(key) ? std::optional(m_memory.value(key)) : std::nullopt;
        answer(context, [done = std::move(done), value] { done(value); });
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setAutoDelete(true);
    job->setKey(key);
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(job, &QKeychain::Job::finished, this, [this, job, key, guard, hasContext, done = std::move(done)] {
        if (hasContext && !guard)
            return;
        if (job->error() == QKeychain::NoError) {
            done(std::optional(job->binaryData()));
            return;
        }
        if (job->error() == QKeychain::EntryNotFound) {
            done(std::optional<QByteArray>());
            return;
        }
        if (serviceMissing(*job)) {
            fallBack(job->errorString());
            done(m_memory.contains(key) ? std::optional(m_memory.value(key)) : std::nullopt);
            return;
        }
        done(std::unexpected(SecretStoreError{job->errorString()}));
    });
    job->start();
}

void SecretStore::write(const QString &key, const QByteArray &secret, QObject *context, Done done)
{
    if (!isPersistent()) {
        m_memory.insert(key, secret);
        answer(context, [done = std::move(done)] { if (done) done({}); });
        return;
    }
    auto *job = new QKeychain::WritePasswordJob(m_service, this);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setBinaryData(secret);
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(job, &QKeychain::Job::finished, this, [this, job, key, secret, guard, hasContext, done = std::move(done)] {
        std::expected<void, SecretStoreError> result;
        if (job->error() != QKeychain::NoError) {
            if (serviceMissing(*job)) {
                fallBack(job->errorString());
                m_memory.insert(key, secret);
            } else {
                result = std::unexpected(SecretStoreError{job->errorString()});
            }
        }
        if (done && (!hasContext || guard))
            done(result);
    });
    job->start();
}

void SecretStore::remove(const QString &key, QObject *context, Done done)
{
    m_memory.remove(key);
    if (!isPersistent()) {
        answer(context, [done = std::move(done)] { if (done) done({}); });
        return;
    }
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setAutoDelete(true);
    job->setKey(key);
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(job, &QKeychain::Job::finished, this, [this, job, guard, hasContext, done = std::move(done)] {
        std::expected<void, SecretStoreError> result;
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
            if (serviceMissing(*job))
                fallBack(job->errorString());
            else
                result = std::unexpected(SecretStoreError{job->errorString()});
        }
        if (done && (!hasContext || guard))
            done(result);
    });
    job->start();
}

} // namespace Platform
