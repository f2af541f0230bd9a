#pragma once

#include "localruntime/failure.h"
#include "localruntime/install/sharedjob.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <chrono>
#include <expected>
#include <memory>

namespace LocalRuntime {

class VendorClient;

// Provides the pinned OpenCode executable: fetched from the npm registry on first use, checked
// against the expected SHA-256 of its archive, unpacked with tar into a folder named after the
// version, and reused while the digest marker beside it still matches. One installation runs at
// a time; callers that come while it runs share its answer. Main thread.
class OpenCodeInstaller : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds tarLimit{30};

    OpenCodeInstaller(QString root, QString version, VendorClient *client, QObject *parent = nullptr);
    ~OpenCodeInstaller() override;

    const QString &root() const { return m_root; }
    const QString &version() const { return m_version; }

    // The archive's expected SHA-256 (64 lower-case hexadecimal characters). Without a valid one
    // nothing is downloaded or installed.
    void setArchiveDigest(QString digest) { m_archiveDigest = std::move(digest); }
    void setRegistryHost(QString host) { m_registryHost = std::move(host); }
    void setPackageName(QString name) { m_packageName = std::move(name); }
    void setTarProgram(QString program) { m_tar = std::move(program); }
    const QString &packageName() const { return m_packageName; }

    // The path of "opencode" in the install folder, installing first when needed.
    QCoro::Task<std::expected<QString, Failure>> executable();
    QString installFolder() const;

private:
    using Result = std::expected<QString, Failure>;
    QCoro::Task<void> runJob(std::shared_ptr<SharedJob<Result>> job);
    QCoro::Task<Result> install();

    QString m_root;
    QString m_version;
    QPointer<VendorClient> m_client;
    QString m_archiveDigest;
    QString m_registryHost;
    QString m_packageName;
    QString m_tar = QStringLiteral("/usr/bin/tar");
    std::shared_ptr<SharedJob<Result>> m_installation;
};

} // namespace LocalRuntime
