#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace LocalRuntime {

// What the application fixes about the outside `opencode` program that runs its own harness: the
// pinned release, how it is launched, and where an installed copy lives below the installation
// root ("Runtime/" + version + "-" + package, holding "opencode" and its "sha256" marker).
namespace OpenCodeProgram {

QString packageScope();   // "@opencode"
QString packageName();    // the build for this platform
QString version();        // the pinned release
QString installFolderName(); // version + "-" + package
QStringList serveArguments(); // serve on 127.0.0.1 and a port the system chooses

// The installed executable below `root`, when its folder holds an executable "opencode" whose
// SHA-256 matches the folder's marker; none otherwise (then the installer has to run first).
std::optional<QString> installedExecutable(const QString &root);

// Why the own harness cannot start without its program.
QString notInstalledText();

} // namespace OpenCodeProgram

} // namespace LocalRuntime
