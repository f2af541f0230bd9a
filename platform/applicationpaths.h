#pragma once

#include <QtCore/QString>

namespace Platform {

// Where the program keeps its files. The group folder is shared by the three executables,
// which is why it is spelled out rather than taken from Qt's per-application location.
class ApplicationPaths
{
public:
    static QString dataFolder();         // $XDG_DATA_HOME/vostrel
    static QString groupFolder();        // dataFolder()/group
    static QString localDatabasePath();  // dataFolder()/vostrel.sqlite

    // Redirects dataFolder() (tests use a temporary folder); empty restores the default.
    static void setDataFolderOverride(const QString &folder);
    static QString overriddenDataFolder(); // empty when the default is in force
};

} // namespace Platform
