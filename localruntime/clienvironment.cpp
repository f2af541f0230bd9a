#include "localruntime/clienvironment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace LocalRuntime {

QStringList CLIEnvironment::searchDirectories() const
{
    const QString home = QDir::homePath();
    QStringList folders{home + QStringLiteral("/.local/bin"), home + QStringLiteral("/.bun/bin"),
                        QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin")};
    const QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
    for (const QString &piece : path.split(u':', Qt::SkipEmptyParts)) {
        if (piece.startsWith(u'/'))
            folders.append(QDir::cleanPath(piece));
    }
    folders << QStringLiteral("/usr/bin") << QStringLiteral("/bin") << QStringLiteral("/usr/sbin")
            << QStringLiteral("/sbin");
    folders.removeDuplicates();
    return folders;
}

Environment CLIEnvironment::environment() const
{
    Environment environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        environment.insert(name, system.value(name));
    environment.insert(QStringLiteral("PATH"), searchDirectories().join(u':'));
    return environment;
}

std::expected<void, Failure> createPrivateDirectory(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList pieces = clean.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString &piece : pieces) {
        current += u'/' + piece;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) {
            ::chmod(native.constData(), 0700); // whatever the umask
            continue;
        }
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        const int reported = error == EEXIST ? ENOTDIR : error;
        return std::unexpected(Failure::system(QStringLiteral("Couldn't create the folder %1: %2")
                                                   .arg(current, QString::fromLocal8Bit(std::strerror(reported)))));
    }
    return {};
}

} // namespace LocalRuntime
