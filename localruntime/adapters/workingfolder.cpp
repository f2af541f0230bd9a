#include "localruntime/adapters/workingfolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>

namespace LocalRuntime {

namespace {

std::expected<void, Failure> writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return std::unexpected(Failure::system(QStringLiteral("Couldn't create the folder of ") + path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(Failure::system(file.errorString()));
    return {};
}

// A skill's folder name: its name without path separators, so a skill cannot write outside.
QString skillFolder(const QString &name)
{
    QString folder = name;
    folder.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String(".."))
        folder = QStringLiteral("skill");
    return folder;
}

bool isInside(const QString &root, const QString &path)
{
    const QString cleanRoot = QDir::cleanPath(root) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(cleanRoot);
}

} // namespace

QByteArray mcpConfigurationJSON(const QString &url, const std::optional<AgentRuntime::ComputerUse> &computerUse)
{
    QJsonObject servers{{QStringLiteral("vostrel"),
                         QJsonObject{{QStringLiteral("type"), QStringLiteral("http")},
                                     {QStringLiteral("url"), url},
                                     {QStringLiteral("headers"),
                                      QJsonObject{{QStringLiteral("Authorization"), QStringLiteral("Bearer ${VOSTREL_MCP_TOKEN}")}}}}}};
    if (computerUse)
        servers.insert(AgentRuntime::ComputerUse::serverName(), computerUse->mcpServerEntry());
    return QJsonDocument(QJsonObject{{QStringLiteral("mcpServers"), servers}}).toJson(QJsonDocument::Compact);
}

std::expected<void, Failure> prepareAgentFolder(const QString &directory, const std::optional<AdapterEndpoint> &endpoint,
                                                const QString &instructions, const QList<AgentRuntime::RuntimeSkill> &skills)
{
    if (auto made = createPrivateDirectory(directory); !made)
        return made;
    const QDir root(directory);
    for (const char *name : {"CLAUDE.md", "AGENTS.md"}) {
        if (auto written = writeFile(root.filePath(QString::fromLatin1(name)), instructions.toUtf8()); !written)
            return written;
    }
    if (endpoint) {
        const qsizetype mcp = endpoint->url.indexOf(QStringLiteral("/mcp"));
        const QString cut = mcp < 0 ? endpoint->url : endpoint->url.left(mcp + 4);
        if (auto written = writeFile(root.filePath(QStringLiteral(".mcp.json")), mcpConfigurationJSON(cut, std::nullopt)); !written)
            return written;
        const QByteArray toml = "[mcp_servers.vostrel]\nurl = " + QJsonDocument(QJsonArray{cut}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
            + "\nbearer_token_env_var = \"VOSTREL_MCP_TOKEN\"\ntool_timeout_sec = 300\n";
        if (auto written = writeFile(root.filePath(QStringLiteral(".codex/config.toml")), toml); !written)
            return written;
    }
    for (const char *base : {".agents/skills", ".claude/skills"}) {
        const QString skillsRoot = root.filePath(QString::fromLatin1(base));
        for (const auto &skill : skills) {
            const QString folder = QDir(skillsRoot).filePath(skillFolder(skill.name));
            QDir(folder).removeRecursively();
            if (auto written = writeFile(QDir(folder).filePath(QStringLiteral("SKILL.md")), skill.document.toUtf8()); !written)
                return written;
            for (auto it = skill.files.begin(); it != skill.files.end(); ++it) {
                const QString path = QDir(folder).filePath(it.key());
                if (!isInside(folder, path))
                    return std::unexpected(Failure::message(QStringLiteral("A skill file lies outside its skill: ") + it.key()));
                if (auto written = writeFile(path, it.value().toUtf8()); !written)
                    return written;
            }
        }
    }
    return {};
}

} // namespace LocalRuntime
