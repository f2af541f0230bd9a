#include "localruntime/opencode/opencodeconfiguration.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace opencodeconfiguration_test {

int mode(const QString &path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

class OpenCodeConfigurationTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    OpenCodeConfiguration::Inputs inputs;

    void SetUp() override
    {
        inputs.settings.agentId = QStringLiteral("agent1");
        inputs.settings.userId = QStringLiteral("user1");
        inputs.settings.workspaceId = QStringLiteral("ws1");
        inputs.settings.systemPrompt = QStringLiteral("Be kind.");
        inputs.settings.models = {{QStringLiteral("openai/gpt-5"), QStringLiteral("GPT-5")}, {QStringLiteral("meta/llama"), QStringLiteral("Llama")}};
        inputs.settings.maxSteps = 40;
        inputs.gateway = QUrl(QStringLiteral("http://127.0.0.1:4242/v1"));
        inputs.apiKey = QStringLiteral("GATEWAY-KEY");
        inputs.workspace = dir.filePath(QStringLiteral("Agents/agent1"));
        inputs.root = dir.filePath(QStringLiteral("OpenCode"));
    }

    OpenCodeConfiguration make()
    {
        auto made = OpenCodeConfiguration::make(inputs);
        EXPECT_TRUE(made) << (made ? std::string() : made.error().text.toStdString());
        return made ? *made : OpenCodeConfiguration();
    }
    static QJsonObject document(const OpenCodeConfiguration &configuration)
    {
        return QJsonDocument::fromJson(configuration.content()).object();
    }
    QString keyFor(const QString &user, const QString &workspace, const QString &agent, const QString &folder) const
    {
        const QString text = user + u'\n' + workspace + u'\n' + agent + u'\n' + folder;
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    }
};

TEST_F(OpenCodeConfigurationTest, TheDocumentPointsAtTheGatewayAndTheToolsOnly)
{
    inputs.mcp = MCPEndpoint{QStringLiteral("http://127.0.0.1:5000/mcp/agent1"), QStringLiteral("TOOL-TOKEN")};
    const OpenCodeConfiguration configuration = make();
    const QJsonObject doc = document(configuration);
    EXPECT_EQ(doc.size(), 13);
    EXPECT_EQ(doc[QStringLiteral("model")].toString(), QStringLiteral("vostrel/openai/gpt-5"));
    EXPECT_EQ(doc[QStringLiteral("default_agent")].toString(), QStringLiteral("vostrel"));
    EXPECT_EQ(doc[QStringLiteral("update")].toString(), QStringLiteral("disable"));
    EXPECT_EQ(doc[QStringLiteral("share")].toString(), QStringLiteral("disabled"));
    EXPECT_EQ(doc[QStringLiteral("snapshots")], QJsonValue(false));
    EXPECT_EQ(doc[QStringLiteral("formatter")], QJsonValue(false));
    EXPECT_TRUE(doc[QStringLiteral("$schema")].toString().endsWith(QStringLiteral("/config.json")));

    const QJsonObject provider = doc[QStringLiteral("providers")][QStringLiteral("vostrel")].toObject();
    EXPECT_EQ(provider[QStringLiteral("settings")][QStringLiteral("baseURL")].toString(), QStringLiteral("http://127.0.0.1:4242/v1"));
    EXPECT_EQ(provider[QStringLiteral("settings")][QStringLiteral("apiKey")].toString(), QStringLiteral("GATEWAY-KEY"));
    EXPECT_EQ(provider[QStringLiteral("package")].toString(), QStringLiteral("aisdk:@ai-sdk/openai-compatible"));

    const QJsonArray policies = doc[QStringLiteral("policies")].toArray();
    ASSERT_EQ(policies.size(), 2);
    EXPECT_EQ(policies[0][QStringLiteral("effect")].toString(), QStringLiteral("deny"));
    EXPECT_EQ(policies[1][QStringLiteral("resource")].toString(), QStringLiteral("vostrel"));

    const QJsonObject tools = doc[QStringLiteral("mcp")][QStringLiteral("servers")][QStringLiteral("vostrel")].toObject();
    EXPECT_EQ(tools[QStringLiteral("type")].toString(), QStringLiteral("remote"));
    EXPECT_EQ(tools[QStringLiteral("url")].toString(), QStringLiteral("http://127.0.0.1:5000/mcp/agent1"));
    EXPECT_EQ(tools[QStringLiteral("headers")][QStringLiteral("Authorization")].toString(), QStringLiteral("Bearer TOOL-TOKEN"));
    EXPECT_EQ(tools[QStringLiteral("oauth")], QJsonValue(false));
    EXPECT_TRUE(configuration.hasTools());

    const QJsonObject agent = doc[QStringLiteral("agents")][QStringLiteral("vostrel")].toObject();
    EXPECT_EQ(agent[QStringLiteral("steps")].toInt(), 40);
    EXPECT_EQ(agent[QStringLiteral("mode")].toString(), QStringLiteral("primary"));
    EXPECT_TRUE(agent[QStringLiteral("system")].toString().startsWith(QStringLiteral("Be kind.\n\nYour current working folder is ")
                                                                    + inputs.workspace + QStringLiteral(".\n")));
    EXPECT_EQ(doc[QStringLiteral("agents")][QStringLiteral("title")][QStringLiteral("model")].toString(), QStringLiteral("vostrel/openai/gpt-5"));
    EXPECT_EQ(doc[QStringLiteral("skills")].toArray(), QJsonArray{QDir(inputs.workspace).filePath(QStringLiteral(".agents/skills"))});

    // Compact, keys sorted, no escaped slashes.
    EXPECT_FALSE(configuration.content().contains('\n'));
    EXPECT_TRUE(configuration.content().startsWith("{\"$schema\""));
    EXPECT_FALSE(configuration.content().contains("\\/"));
}

TEST_F(OpenCodeConfigurationTest, PermissionsAskOnlyForShellAndEditWhenTheAgentAsksFirst)
{
    for (const bool asks : {false, true}) {
        inputs.settings.asksBeforeActing = asks;
        const QJsonArray rules = document(make())[QStringLiteral("permissions")].toArray();
        ASSERT_EQ(rules.size(), 5);
        const QStringList actions{QStringLiteral("*"), QStringLiteral("question"), QStringLiteral("execute"), QStringLiteral("shell"), QStringLiteral("edit")};
        const QString effect = asks ? QStringLiteral("ask") : QStringLiteral("allow");
        const QStringList effects{QStringLiteral("allow"), QStringLiteral("deny"), QStringLiteral("deny"), effect, effect};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rules[i][QStringLiteral("action")].toString(), actions[i]);
            EXPECT_EQ(rules[i][QStringLiteral("effect")].toString(), effects[i]) << i << asks;
        }
    }
}

TEST_F(OpenCodeConfigurationTest, ModelEntriesGetTheCacheFormatOnlyForTheThreeExactPrefixes)
{
    inputs.settings.models = {{QStringLiteral("google/gemini"), QStringLiteral("Gemini")},
                              {QStringLiteral("anthropic/claude"), QStringLiteral("Claude")},
                              {QStringLiteral("OpenAI/gpt"), QStringLiteral("Mixed case")},
                              {QStringLiteral("mistral/large"), QStringLiteral("Old title")},
                              {QStringLiteral("mistral/large"), QStringLiteral("New title")}};
    const QJsonObject doc = document(make());
    const QJsonObject models = doc[QStringLiteral("providers")][QStringLiteral("vostrel")][QStringLiteral("models")].toObject();
    EXPECT_EQ(models.size(), 4);
    EXPECT_EQ(models[QStringLiteral("mistral/large")][QStringLiteral("name")].toString(), QStringLiteral("New title"));
    struct Case { const char *id; bool anthropicCache; };
    for (const Case &c : {Case{"google/gemini", true}, Case{"anthropic/claude", true}, Case{"OpenAI/gpt", false}, Case{"mistral/large", false}}) {
        const QJsonObject compatibility = models[QString::fromLatin1(c.id)][QStringLiteral("compatibility")].toObject();
        EXPECT_EQ(compatibility[QStringLiteral("supportsPromptCacheKey")], QJsonValue(true)) << c.id;
        EXPECT_EQ(compatibility.contains(QStringLiteral("cacheFormat")), c.anthropicCache) << c.id;
    }
    EXPECT_EQ(models[QStringLiteral("google/gemini")][QStringLiteral("limit")][QStringLiteral("context")].toInt(), 128000);
    EXPECT_EQ(doc[QStringLiteral("model")].toString(), QStringLiteral("vostrel/google/gemini"));
}

TEST_F(OpenCodeConfigurationTest, ToolsAreAttachedByEitherServer)
{
    {
        const OpenCodeConfiguration none = make();
        EXPECT_FALSE(none.hasTools());
        EXPECT_EQ(document(none)[QStringLiteral("mcp")].toObject(), (QJsonObject{{QStringLiteral("servers"), QJsonObject()}}));
    }
    inputs.settings.computerUse = ComputerUse{QUrl::fromLocalFile(QStringLiteral("/opt/cu/open-computer-use"))};
    const OpenCodeConfiguration computer = make();
    EXPECT_TRUE(computer.hasTools());
    const QJsonObject entry = document(computer)[QStringLiteral("mcp")][QStringLiteral("servers")][QStringLiteral("open_computer_use")].toObject();
    EXPECT_EQ(entry[QStringLiteral("type")].toString(), QStringLiteral("local"));
    EXPECT_EQ(entry[QStringLiteral("command")].toArray(), (QJsonArray{QStringLiteral("/opt/cu/open-computer-use"), QStringLiteral("mcp")}));
    EXPECT_EQ(entry[QStringLiteral("environment")][QStringLiteral("OPEN_COMPUTER_USE_DISABLE_APP_AGENT_PROXY")].toString(), QStringLiteral("1"));
}

TEST_F(OpenCodeConfigurationTest, FoldersAndTheSessionKey)
{
    // Without a project folder the workspace folder is made, owner-only.
    const OpenCodeConfiguration configuration = make();
    EXPECT_EQ(configuration.directory(), inputs.workspace);
    EXPECT_EQ(mode(inputs.workspace), 0700);
    const QString key = keyFor(QStringLiteral("user1"), QStringLiteral("ws1"), QStringLiteral("agent1"), inputs.workspace);
    EXPECT_EQ(configuration.storage(), QDir(inputs.root).filePath(QStringLiteral("Sessions/") + key));
    EXPECT_EQ(configuration.configHome(), QDir(inputs.root).filePath(QStringLiteral("Config")));
    EXPECT_TRUE(QFileInfo(configuration.storage()).isDir());
    EXPECT_TRUE(QFileInfo(configuration.configHome()).isDir());
    EXPECT_EQ(mode(configuration.storage()), 0700);

    // A missing user and workspace still give a full key; another agent gets another folder.
    inputs.settings.userId.reset();
    inputs.settings.workspaceId.reset();
    const OpenCodeConfiguration anonymous = make();
    EXPECT_EQ(QFileInfo(anonymous.storage()).fileName(), keyFor({}, {}, QStringLiteral("agent1"), inputs.workspace));
    EXPECT_EQ(QFileInfo(anonymous.storage()).fileName().size(), 64);
    inputs.settings.agentId = QStringLiteral("agent2");
    EXPECT_NE(make().storage(), anonymous.storage());

    // A project folder is the working folder; the skills stay in the workspace folder.
    QDir(dir.path()).mkpath(QStringLiteral("project/sub"));
    inputs.settings.projectFolder = QUrl::fromLocalFile(dir.filePath(QStringLiteral("project/sub/..")));
    inputs.settings.systemPrompt.clear();
    inputs.workspace = dir.filePath(QStringLiteral("Agents/other"));
    const OpenCodeConfiguration project = make();
    EXPECT_FALSE(QFileInfo::exists(inputs.workspace)); // nothing made there
    EXPECT_EQ(QFileInfo(project.storage()).fileName(),
              keyFor({}, {}, QStringLiteral("agent2"), dir.filePath(QStringLiteral("project"))));
    const QJsonObject doc = document(project);
    EXPECT_TRUE(doc[QStringLiteral("agents")][QStringLiteral("vostrel")][QStringLiteral("system")].toString().startsWith(
        QStringLiteral("Your current working folder is ") + project.directory()));
    EXPECT_EQ(doc[QStringLiteral("skills")].toArray().first().toString(), QDir(inputs.workspace).filePath(QStringLiteral(".agents/skills")));
}

TEST_F(OpenCodeConfigurationTest, RefusesAMissingFolderOrNoModelBeforeMakingStorage)
{
    QFile plain(dir.filePath(QStringLiteral("file.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case { QString folder; bool models; QString text; };
    const QList<Case> cases{
        {dir.filePath(QStringLiteral("file.txt")), true, OpenCodeConfiguration::folderUnavailableText()},
        {dir.filePath(QStringLiteral("missing")), true, OpenCodeConfiguration::folderUnavailableText()},
        {dir.path(), false, OpenCodeConfiguration::noModelText()},
    };
    for (const Case &c : cases) {
        inputs.settings.projectFolder = QUrl::fromLocalFile(c.folder);
        if (!c.models)
            inputs.settings.models.clear();
        const auto made = OpenCodeConfiguration::make(inputs);
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error().text, c.text);
        EXPECT_FALSE(QFileInfo::exists(inputs.root)) << c.folder.toStdString();
    }
}

TEST_F(OpenCodeConfigurationTest, TheEnvironmentKeepsOnlyWhatTheServerNeeds)
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", "/usr/bin::relative/bin:.:/bin");
    qputenv("OPENCODE_CONFIG", "/elsewhere/config.json");
    qputenv("VOSTREL_SECRET_TEST", "x");
    const OpenCodeConfiguration configuration = make();
    const Environment environment = configuration.environment();
    qputenv("PATH", oldPath);
    qunsetenv("OPENCODE_CONFIG");
    qunsetenv("VOSTREL_SECRET_TEST");

    EXPECT_FALSE(environment.contains(QStringLiteral("OPENCODE_CONFIG")));
    EXPECT_FALSE(environment.contains(QStringLiteral("VOSTREL_SECRET_TEST")));
    EXPECT_FALSE(environment.contains(QStringLiteral("OPENCODE_SERVER_PASSWORD")));
    EXPECT_EQ(environment.value(QStringLiteral("HOME")), QDir::homePath());
    // Empty and relative pieces never reach a child running in the agent's folder.
    EXPECT_EQ(environment.value(QStringLiteral("PATH")),
              QStringLiteral("/usr/bin:/bin:/opt/homebrew/bin:/usr/local/bin:") + QDir::homePath() + QStringLiteral("/.local/bin"));
    EXPECT_EQ(environment.value(QStringLiteral("XDG_DATA_HOME")), configuration.storage() + QStringLiteral("/data"));
    EXPECT_EQ(environment.value(QStringLiteral("XDG_CACHE_HOME")), configuration.storage() + QStringLiteral("/cache"));
    EXPECT_EQ(environment.value(QStringLiteral("XDG_STATE_HOME")), configuration.storage() + QStringLiteral("/state"));
    EXPECT_EQ(environment.value(QStringLiteral("XDG_CONFIG_HOME")), configuration.configHome());
    EXPECT_EQ(environment.value(QStringLiteral("OPENCODE_TEST_HOME")), configuration.storage() + QStringLiteral("/home"));
    EXPECT_EQ(environment.value(QStringLiteral("OPENCODE_CONFIG_CONTENT")).toUtf8(), configuration.content());
    for (const char *name : {"OPENCODE_DISABLE_PROJECT_CONFIG", "OPENCODE_DISABLE_AUTOUPDATE", "OPENCODE_DISABLE_MODELS_FETCH",
                             "OPENCODE_DISABLE_FILEWATCHER"})
        EXPECT_EQ(environment.value(QString::fromLatin1(name)), QStringLiteral("true")) << name;
    EXPECT_FALSE(QFileInfo::exists(configuration.storage() + QStringLiteral("/data")));

    qunsetenv("PATH");
    const Environment noPath = configuration.environment();
    qputenv("PATH", oldPath);
    EXPECT_TRUE(noPath.value(QStringLiteral("PATH")).startsWith(QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:/opt/homebrew/bin:/usr/local/bin:")));
}

TEST(OpenCodeConfigurationDigest, IsLowerCaseHexOfEveryByte)
{
    EXPECT_EQ(OpenCodeConfiguration::hexDigest(QByteArray("\x00\x0f\xa0\xff", 4)), QStringLiteral("000fa0ff"));
    EXPECT_EQ(OpenCodeConfiguration::hexDigest(QCryptographicHash::hash("abc", QCryptographicHash::Sha256)),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

} // namespace opencodeconfiguration_test
