#include "localruntime/runtimehost.h"

#if __has_include("runtime/runtimeharness.h")
#include "runtime/runtimeharness.h"
#endif

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <unistd.h>

namespace LocalRuntime {

RuntimeHost::RuntimeHost(QString directory, std::shared_ptr<AgentRuntime::RuntimeGateway> gateway,
                         std::shared_ptr<ToolServer::Toolbox> toolbox, QObject *parent)
    : QObject(parent)
    , m_directory(QDir::cleanPath(directory))
    , m_gateway(std::move(gateway))
{
    if (toolbox)
        m_toolServer = new ToolServer(std::move(toolbox), this);
}

RuntimeHost::~RuntimeHost() = default;

QString RuntimeHost::agentsDirectory() const
{
    return m_directory + QStringLiteral("/Agents");
}

std::optional<QString> RuntimeHost::programName(AgentRuntime::RuntimeHarness harness)
{
#if __has_include("runtime/runtimeharness.h")
    switch (harness) {
    case AgentRuntime::RuntimeHarness::claudeCode:
        return QStringLiteral("claude");
    case AgentRuntime::RuntimeHarness::codex:
        return QStringLiteral("codex");
    case AgentRuntime::RuntimeHarness::cursor:
        return QStringLiteral("cursor-agent");
    case AgentRuntime::RuntimeHarness::vostrel:
        break;
    }
    return std::nullopt;
#else
    // The harnesses in their fixed order: vostrel, claudeCode, codex, cursor.
    switch (static_cast<int>(harness)) {
    case 1:
        return QStringLiteral("claude");
    case 2:
        return QStringLiteral("codex");
    case 3:
        return QStringLiteral("cursor-agent");
    default:
        return std::nullopt;
    }
#endif
}

std::optional<QString> RuntimeHost::executableURL(AgentRuntime::RuntimeHarness harness) const
{
    const auto program = programName(harness);
    if (!program)
        return std::nullopt;
    return executableURL(*program);
}

std::optional<QString> RuntimeHost::executableURL(const QString &program) const
{
    for (const QString &folder : m_cli.searchDirectories()) {
        const QString candidate = folder + u'/' + program;
        const QByteArray native = QFile::encodeName(candidate);
        if (QFileInfo(candidate).isFile() && ::access(native.constData(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

bool RuntimeHost::isInstalled(AgentRuntime::RuntimeHarness harness) const
{
    if (!programName(harness))
        return true; // the application's own harness
    return executableURL(harness).has_value();
}

std::optional<QString> RuntimeHost::agentDirectory(const QString &agentId) const
{
    if (agentId.isEmpty() || agentId == QStringLiteral(".") || agentId == QStringLiteral("..") || agentId.contains(u'/')
        || agentId.contains(QChar(0)))
        return std::nullopt;
    return agentsDirectory() + u'/' + agentId;
}

QString RuntimeHost::versionString(const QList<int> &numbers)
{
    QStringList parts;
    for (int number : numbers)
        parts.append(QString::number(number));
    return parts.join(u'.');
}

} // namespace LocalRuntime
