#include "platform/applicationpaths.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(lcPlatform, "vostrel.platform")
}

namespace Platform {

namespace {

QString &dataFolderOverride()
{
    static QString folder;
    return folder;
}

QString ensured(const QString &folder)
{
    if (!QDir().mkpath(folder))
        qCWarning(lcPlatform) << "cannot create folder" << folder;
    return folder;
}

} // namespace

QString ApplicationPaths::dataFolder()
{
    if (!dataFolderOverride().isEmpty())
        return ensured(dataFolderOverride());
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vostrel"));
}

QString ApplicationPaths::groupFolder()
{
    return ensured(dataFolder() + QStringLiteral("/group"));
}

QString ApplicationPaths::localDatabasePath()
{
    return dataFolder() + QStringLiteral("/vostrel.sqlite");
}

void ApplicationPaths::setDataFolderOverride(const QString &folder)
{
    dataFolderOverride() = folder;
}

QString ApplicationPaths::overriddenDataFolder()
{
    return dataFolderOverride();
}

} // namespace Platform
