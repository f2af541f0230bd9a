#include "localruntime/spawnvectors.h"

#include <QtCore/QFile>

#include <unistd.h>

namespace LocalRuntime {

SpawnVectors::SpawnVectors(const QByteArray &program, const QStringList &arguments,
                           const std::optional<Environment> &environment)
    : m_inherits(!environment)
{
    m_argumentBytes.reserve(size_t(arguments.size()) + 1);
    m_argumentBytes.push_back(program);
    for (const QString &argument : arguments)
        m_argumentBytes.push_back(QFile::encodeName(argument));
    for (QByteArray &bytes : m_argumentBytes)
        m_argv.push_back(bytes.data());
    m_argv.push_back(nullptr);
    if (environment) {
        for (auto it = environment->begin(); it != environment->end(); ++it)
            m_environmentBytes.push_back(it.key().toUtf8() + '=' + it.value().toUtf8());
        for (QByteArray &bytes : m_environmentBytes)
            m_envp.push_back(bytes.data());
        m_envp.push_back(nullptr);
    }
}

char *const *SpawnVectors::envp() const
{
    return m_inherits ? environ : m_envp.data();
}

} // namespace LocalRuntime
