#include "localruntime/adapters/adapterhost.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace LocalRuntime {

std::optional<QString> AdapterHost::executablePath(AgentRuntime::RuntimeHarness harness) const
{
    QString name;
    switch (harness) {
    case AgentRuntime::RuntimeHarness::vostrel: return std::nullopt;
    case AgentRuntime::RuntimeHarness::claudeCode: name = QStringLiteral("claude"); break;
    case AgentRuntime::RuntimeHarness::codex: name = QStringLiteral("codex"); break;
    case AgentRuntime::RuntimeHarness::cursor: name = QStringLiteral("cursor-agent"); break;
    }
    for (const QString &directory : cli.searchDirectories()) {
        // Only absolute folders: a relative one would resolve against the agent's working folder.
        if (!QDir::isAbsolutePath(directory))
            continue;
        const QFileInfo file(QDir(directory).filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace LocalRuntime
