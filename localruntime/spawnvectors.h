#pragma once

#include "localruntime/processreaper.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace LocalRuntime {

// The null-terminated argument and environment vectors posix_spawn takes, made before the
// spawn so nothing but the spawn runs in the child; the bytes live as long as this value.
class SpawnVectors
{
public:
    // Arguments in the file-name encoding after the program; without an environment the
    // child inherits the application's.
    SpawnVectors(const QByteArray &program, const QStringList &arguments,
                 const std::optional<Environment> &environment = std::nullopt);
    SpawnVectors(const SpawnVectors &) = delete;
    SpawnVectors &operator=(const SpawnVectors &) = delete;

    const QByteArray &program() const { return m_argumentBytes.front(); }
    char *const *argv() const { return m_argv.data(); }
    // The given environment, or the application's own.
    char *const *envp() const;

private:
    std::vector<QByteArray> m_argumentBytes;
    std::vector<QByteArray> m_environmentBytes;
    std::vector<char *> m_argv;
    std::vector<char *> m_envp;
    bool m_inherits = false;
};

} // namespace LocalRuntime
