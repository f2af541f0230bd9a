#include "localruntime/opencode/opencodeprogram.h"

#include "localruntime/opencode/opencodeconfiguration.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace LocalRuntime::OpenCodeProgram {

QString packageScope()
{
    return QStringLiteral("@opencode");
}

QString packageName()
{
    return QStringLiteral("cli-linux-x64-baseline");
}

QString version()
{
    // The newest 2.0 release published for Linux; the end-to-end test runs this one.
    return QStringLiteral("2.0.15");
}

QString installFolderName()
{
    return version() + u'-' + packageName();
}

QStringList serveArguments()
{
    return {QStringLiteral("serve"), QStringLiteral("--hostname"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
            QStringLiteral("0")};
}

std::optional<QString> installedExecutable(const QString &root)
{
    const QDir folder(QDir(root).filePath(QStringLiteral("Runtime/") + installFolderName()));
    const QFileInfo executable(folder.filePath(QStringLiteral("opencode")));
    if (!executable.isFile() || executable.isSymLink() || !executable.isExecutable())
        return std::nullopt;
    QFile marker(folder.filePath(QStringLiteral("sha256")));
    if (!marker.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray expected = marker.read(65).trimmed();
    QFile program(executable.absoluteFilePath());
    if (expected.size() != 64 || !program.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&program))
        return std::nullopt;
    if (OpenCodeConfiguration::hexDigest(hash.result()) != QString::fromLatin1(expected))
        return std::nullopt;
    return executable.absoluteFilePath();
}

QString notInstalledText()
{
    return QStringLiteral("Vostrel's local tools aren't installed yet. Please try again.");
}

} // namespace LocalRuntime::OpenCodeProgram
