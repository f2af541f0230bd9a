#pragma once

#include "localruntime/failure.h"
#include "localruntime/processreaper.h"

#include <QtCore/QStringList>

#include <expected>

namespace LocalRuntime {

// The folders where command-line agents are looked for and the environment every child starts
// with, computed afresh from the home folder and the application's environment at each call.
class CLIEnvironment
{
public:
    // The user's own folders first, then the inherited PATH, then the system folders; no
    // duplicates. Only absolute folders count: an empty or relative PATH piece would make the
    // lookup depend on the working folder, where an agent may have planted a program.
    QStringList searchDirectories() const;
    // The application's environment with PATH set to the search folders.
    Environment environment() const;
};

// Creates `path` and its missing parents, each new folder owner-only (0700). An existing folder
// is accepted as it is.
std::expected<void, Failure> createPrivateDirectory(const QString &path);

} // namespace LocalRuntime
