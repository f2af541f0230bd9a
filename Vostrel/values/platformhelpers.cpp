#include "Vostrel/values/platformhelpers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QSysInfo>
#include <QtCore/QTextBoundaryFinder>

namespace Vostrel {

namespace {

int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool isScriptOrProgram(const QMimeType &type)
{
    static const QStringList refused{
        QStringLiteral("application/x-executable"),   QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),  QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),              QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-ruby"),         QStringLiteral("application/javascript"),
        QStringLiteral("text/javascript"),            QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-php"),          QStringLiteral("text/x-tcl"),
    };
    for (const QString &name : refused)
        if (type.inherits(name))
            return true;
    return type.name().startsWith(QLatin1String("text/x-script"));
}

} // namespace

QString PlatformHelpers::appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

QString PlatformHelpers::hardwareModelIdentifier()
{
    QFile file(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(file.read(256)).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QSysInfo::currentCpuArchitecture();
}

bool PlatformHelpers::isRunningInPreviews()
{
    return qEnvironmentVariable("VOSTREL_RUNNING_FOR_PREVIEWS") == QLatin1String("1")
           || qEnvironmentVariable("VOSTREL_RUNNING_FOR_PLAYGROUNDS") == QLatin1String("1");
}

bool PlatformHelpers::isOpenableContent(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return false;
    if (info.isDir())
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (!type.isValid() || isScriptOrProgram(type))
        return false;
    // An executable file is a program whatever its name says.
    return !info.isExecutable();
}

QStringList PlatformHelpers::prefixWithinCharacterBudget(int maxCount, int budget, const QStringList &texts)
{
    QStringList kept;
    int total = 0;
    for (const QString &text : texts.mid(0, qMax(0, maxCount))) {
        if (text.isEmpty())
            continue;
        const int count = characterCount(text);
        if (total + count > budget)
            break;
        kept.append(text);
        total += count;
    }
    return kept;
}

} // namespace Vostrel
