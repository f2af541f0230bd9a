#pragma once

#include "localruntime/failure.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace LocalRuntime {

// An agent's working folder: its instructions, its skills and the MCP configuration through
// which it reaches the application's tools. The agent itself writes in this folder, so nothing
// here follows a symbolic link: links and files planted where a folder belongs are removed, never
// entered, and files are replaced by renaming, never written through.
class Workspace
{
public:
    struct Skill
    {
        QString name;
        QString document;
        QMap<QString, QString> files; // relative path to text
    };

    explicit Workspace(QString directory);
    const QString &directory() const { return m_directory; }

    // Skills, then "CLAUDE.md" and "AGENTS.md" with the instructions, then with an endpoint URL
    // ".mcp.json" and ".codex/config.toml" naming that URL (the agent's own path: its token opens
    // nothing else). The token itself is never written. Stops at the first failure.
    std::expected<void, Failure> prepare(const std::optional<QString> &mcpURL, const QString &instructions,
                                         const QList<Skill> &skills) const;
    // Replaces ".agents/skills" and ".claude/skills" with the given skills; names and paths that
    // would leave a skill's folder are skipped.
    std::expected<void, Failure> writeSkills(const QList<Skill> &skills) const;

private:
    QString m_directory;
};

} // namespace LocalRuntime
