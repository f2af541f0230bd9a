#include "localruntime/install/opencodeinstaller.h"

#include "localruntime/clienvironment.h"
#include "localruntime/install/boundedchild.h"
#include "localruntime/install/filedigest.h"
#include "localruntime/install/vendorclient.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>

#include <unistd.h>

namespace LocalRuntime {

Q_LOGGING_CATEGORY(lcInstall, "com.brenvik.Vostrel.Install")

namespace {

const QString notVerified = QStringLiteral("Vostrel's download could not be verified. Please try again.");
const QString notInstalled = QStringLiteral("Vostrel's local tools could not be installed. Please try again.");

bool isExecutableFile(const QString &path)
{
    return QFileInfo(path).isFile() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

// Removes what an attempt leaves on every way out; a moved staging folder is simply gone.
struct Leftovers
{
    QString download;
    QString staging;
    ~Leftovers()
    {
        if (!download.isEmpty())
            QFile::remove(download);
        if (!staging.isEmpty())
            QDir(staging).removeRecursively();
    }
};

} // namespace

OpenCodeInstaller::OpenCodeInstaller(QString root, QString version, VendorClient *client, QObject *parent)
    : QObject(parent)
    , m_root(QDir::cleanPath(root))
    , m_version(std::move(version))
    , m_client(client)
    , m_registryHost(VendorHosts().npmRegistry)
    , m_packageName(QStringLiteral("cli-linux-x64-baseline"))
{
}

OpenCodeInstaller::~OpenCodeInstaller() = default;

QString OpenCodeInstaller::installFolder() const
{
    return m_root + QStringLiteral("/Runtime/") + m_version + u'-' + m_packageName;
}

QCoro::Task<std::expected<QString, Failure>> OpenCodeInstaller::executable()
{
    if (auto running = m_installation) {
        auto waiting = SharedJob<Result>::wait(running);
        co_return co_await waiting;
    }
    auto job = std::make_shared<SharedJob<Result>>();
    m_installation = job;
    runJob(job);
    auto waiting = SharedJob<Result>::wait(job);
    co_return co_await waiting;
}

QCoro::Task<void> OpenCodeInstaller::runJob(std::shared_ptr<SharedJob<Result>> job)
{
    QPointer<OpenCodeInstaller> self(this);
    auto task = install();
    Result result = co_await task;
    if (self && self->m_installation == job)
        self->m_installation.reset();
    job->finish(std::move(result));
}

QCoro::Task<OpenCodeInstaller::Result> OpenCodeInstaller::install()
{
    QPointer<OpenCodeInstaller> self(this);
    const QString folder = installFolder();
    const QString executablePath = folder + QStringLiteral("/opencode");
    const QString markerPath = folder + QStringLiteral("/sha256");

    if (isExecutableFile(executablePath)) {
        QFile marker(markerPath);
        if (marker.open(QIODevice::ReadOnly)) {
            const QString recorded = QString::fromUtf8(marker.readAll());
            const auto digest = sha256Hex(executablePath);
            if (digest && *digest == recorded)
                co_return executablePath;
        }
    }

    // An archive is only ever installed against a known digest.
    if (!isDigestText(m_archiveDigest)) {
        qCWarning(lcInstall) << "No valid archive digest is set for OpenCode" << m_version << "- nothing is downloaded";
        co_return std::unexpected(Failure::message(notVerified));
    }
    if (!m_client)
        co_return std::unexpected(Failure::cancelled());
    const QUrl url = VendorHosts::https(m_registryHost, QStringLiteral("/@opencode/") + m_packageName + QStringLiteral("/-/")
                                                            + m_packageName + u'-' + m_version + QStringLiteral(".tgz"));
    auto downloading = m_client->download(url, std::chrono::minutes(10));
    const auto downloaded = co_await downloading;
    if (!downloaded)
        co_return std::unexpected(downloaded.error());
    Leftovers leftovers{downloaded->file, {}};
    if (!self)
        co_return std::unexpected(Failure::cancelled());

    if (downloaded->status != 200)
        co_return std::unexpected(Failure::message(notVerified));
    const auto archiveDigest = sha256Hex(downloaded->file);
    if (!archiveDigest)
        co_return std::unexpected(archiveDigest.error());
    if (*archiveDigest != m_archiveDigest) {
        qCWarning(lcInstall) << "OpenCode archive digest" << *archiveDigest << "differs from the expected one";
        co_return std::unexpected(Failure::message(notVerified));
    }

    const QString runtime = m_root + QStringLiteral("/Runtime");
    if (auto created = createPrivateDirectory(runtime); !created)
        co_return std::unexpected(created.error());
    const QString staging = runtime + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (auto created = createPrivateDirectory(staging); !created)
        co_return std::unexpected(created.error());
    leftovers.staging = staging;

    auto extracting = runBoundedChild(m_tar,
                                      {QStringLiteral("-xzf"), downloaded->file, QStringLiteral("-C"), staging,
                                       QStringLiteral("--strip-components"), QStringLiteral("2"),
                                       QStringLiteral("package/bin/opencode")},
                                      tarLimit);
    const auto extracted = co_await extracting;
    if (!extracted)
        co_return std::unexpected(extracted.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    const QString staged = staging + QStringLiteral("/opencode");
    if (extracted->timedOut || extracted->status != 0 || !QFileInfo(staged).isFile()) {
        if (extracted->timedOut)
            qCWarning(lcInstall) << "tar did not finish within" << tarLimit.count() << "seconds and was stopped";
        co_return std::unexpected(Failure::message(notInstalled));
    }
    if (!QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't set the permissions of %1.").arg(staged)));
    const auto digest = sha256Hex(staged);
    if (!digest)
        co_return std::unexpected(digest.error());
    QSaveFile marker(staging + QStringLiteral("/sha256"));
    if (!marker.open(QIODevice::WriteOnly) || marker.write(digest->toUtf8()) != digest->size() || !marker.commit())
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't write %1: %2").arg(marker.fileName(), marker.errorString())));

    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't remove %1.").arg(folder)));
    if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(folder).constData()) != 0)
        co_return std::unexpected(Failure::system(QStringLiteral("Couldn't move %1 to %2.").arg(staging, folder)));
    leftovers.staging.clear();
    co_return executablePath;
}

} // namespace LocalRuntime
