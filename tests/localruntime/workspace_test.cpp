#include "localruntime/toolserver.h"
#include "localruntime/workspace.h"

#include "support/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using LocalRuntime::Workspace;

namespace {

class WorkspaceTest : public TempDirTest
{
protected:
    QString read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static bool isLink(const QString &file)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    QStringList skillFolders(const QString &root) const
    {
        QStringList found;
        QDir dir(path("agent/" + root));
        for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found.append(entry);
        return found;
    }

    Workspace workspace{path("agent")};
};

} // namespace

TEST_F(WorkspaceTest, SkillsAreReplacedWholesaleUnderBothRoots)
{
    ASSERT_TRUE(workspace.writeSkills({{"plan", "Plan well.", {}}, {"shop", "Buy milk.", {}}}).has_value());
    ASSERT_TRUE(workspace.writeSkills({{"shop", "Buy bread.", {}}}).has_value());
    for (const QString &root : {QStringLiteral(".agents/skills"), QStringLiteral(".claude/skills")}) {
        EXPECT_EQ(skillFolders(root), QStringList{"shop"}) << root.toStdString();
        EXPECT_EQ(read("agent/" + root + "/shop/SKILL.md"), "Buy bread.");
    }
    ASSERT_TRUE(workspace.writeSkills({}).has_value());
    EXPECT_FALSE(QFile::exists(path("agent/.agents/skills")));
    EXPECT_FALSE(QFile::exists(path("agent/.claude/skills")));
    struct stat info {};
    ::stat(QFile::encodeName(path("agent")).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WorkspaceTest, NamesAndPathsThatWouldLeaveTheSkillFolderAreSkipped)
{
    const QList<Workspace::Skill> skills{
        {"/abs", "x", {}},
        {"../up", "x", {}},
        {"a/../b", "x", {}},
        {"a/..", "x", {}},
        {"", "x", {}},
        {"team/notes", "Nested.", {{"SKILL.md", "not this"}, {"docs/more.md", "More."}, {"../escape.md", "no"}, {"/etc/x", "no"}}},
    };
    ASSERT_TRUE(workspace.writeSkills(skills).has_value());
    for (const QString &root : {QStringLiteral(".agents/skills"), QStringLiteral(".claude/skills")}) {
        EXPECT_EQ(skillFolders(root), QStringList{"team"});
        EXPECT_EQ(read("agent/" + root + "/team/notes/SKILL.md"), "Nested.");
        EXPECT_EQ(read("agent/" + root + "/team/notes/docs/more.md"), "More.");
        EXPECT_FALSE(QFile::exists(path("agent/" + root + "/team/escape.md")));
    }
    EXPECT_FALSE(QFile::exists(path("agent/.agents/up")));
    EXPECT_FALSE(QFile::exists(path("escape.md")));
}

TEST_F(WorkspaceTest, InstructionsAndTheAgentsOwnEndpoint)
{
    const QString url = QStringLiteral("http://127.0.0.1:4711/mcp/agent-1");
    ASSERT_TRUE(workspace.prepare(url, QStringLiteral("Be kind."), {}).has_value());
    EXPECT_EQ(read("agent/CLAUDE.md"), "Be kind.");
    EXPECT_EQ(read("agent/AGENTS.md"), "Be kind.");
    // The agent's own path: its token opens nothing else.
    EXPECT_EQ(read("agent/.mcp.json"), LocalRuntime::ToolServer::mcpServersJSON(url));
    EXPECT_EQ(read("agent/.codex/config.toml"),
              "[mcp_servers.vostrel]\nurl = \"http://127.0.0.1:4711/mcp/agent-1\"\nbearer_token_env_var = \"VOSTREL_MCP_TOKEN\"\ntool_timeout_sec = 300");
    // Without an endpoint the earlier MCP files stay.
    ASSERT_TRUE(workspace.prepare(std::nullopt, QStringLiteral("Be brief."), {}).has_value());
    EXPECT_EQ(read("agent/CLAUDE.md"), "Be brief.");
    EXPECT_TRUE(read("agent/.mcp.json").contains("agent-1"));
    // A URL that would break out of its TOML string is refused.
    EXPECT_FALSE(workspace.prepare(QStringLiteral("http://x/\"\n[evil]"), QString(), {}).has_value());
}

TEST_F(WorkspaceTest, LinksPlantedInTheFolderAreNeverFollowed)
{
    write("outside/skills/keep/SKILL.md", "mine");
    write("outside/secret.txt", "secret");
    write("outside/codex/config.toml", "user's own");
    QDir().mkpath(path("agent/.agents"));
    ASSERT_TRUE(QFile::link(path("outside"), path("agent/.claude")));
    ASSERT_TRUE(QFile::link(path("outside/skills"), path("agent/.agents/skills")));
    ASSERT_TRUE(QFile::link(path("outside/secret.txt"), path("agent/CLAUDE.md")));
    ASSERT_TRUE(QFile::link(path("outside/codex"), path("agent/.codex")));

    ASSERT_TRUE(workspace.prepare(QStringLiteral("http://127.0.0.1:1/mcp/a"), QStringLiteral("Hello."),
                                  {{"shop", "Buy milk.", {}}})
                    .has_value());
    // Nothing outside changed.
    EXPECT_EQ(read("outside/skills/keep/SKILL.md"), "mine");
    EXPECT_EQ(read("outside/secret.txt"), "secret");
    EXPECT_EQ(read("outside/codex/config.toml"), "user's own");
    EXPECT_FALSE(QFile::exists(path("outside/skills/shop")));
    // Inside, real folders and files stand where the links were.
    for (const char *name : {"agent/.claude", "agent/.agents/skills", "agent/CLAUDE.md", "agent/.codex"})
        EXPECT_FALSE(isLink(path(QString::fromUtf8(name)))) << name;
    EXPECT_EQ(read("agent/CLAUDE.md"), "Hello.");
    EXPECT_EQ(read("agent/.claude/skills/shop/SKILL.md"), "Buy milk.");
    EXPECT_TRUE(read("agent/.codex/config.toml").startsWith("[mcp_servers.vostrel]"));
}
