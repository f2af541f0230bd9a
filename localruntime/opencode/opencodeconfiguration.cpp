#include "localruntime/opencode/opencodeconfiguration.h"

#include "localruntime/clienvironment.h"

#include "runtime/computeruse.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcessEnvironment>

namespace LocalRuntime {

namespace {

QJsonObject rule(const QString &action, const QString &resource, const QString &effect)
{
    return QJsonObject{{QStringLiteral("action"), action}, {QStringLiteral("resource"), resource}, {QStringLiteral("effect"), effect}};
}

QJsonObject modelEntry(const AgentRuntime::RuntimeModel &model)
{
    QJsonObject compatibility{{QStringLiteral("supportsPromptCacheKey"), true}};
    for (const char *prefix : {"anthropic/", "google/", "openai/"}) {
        if (model.id.startsWith(QLatin1String(prefix))) {
            compatibility.insert(QStringLiteral("cacheFormat"), QStringLiteral("anthropic"));
            break;
        }
    }
    return QJsonObject{
        {QStringLiteral("name"), model.title},
        {QStringLiteral("capabilities"),
         QJsonObject{{QStringLiteral("tools"), true},
                     {QStringLiteral("input"), QJsonArray{QStringLiteral("text"), QStringLiteral("image")}},
                     {QStringLiteral("output"), QJsonArray{QStringLiteral("text")}}}},
        {QStringLiteral("limit"), QJsonObject{{QStringLiteral("context"), 128000}, {QStringLiteral("output"), 16384}}},
        {QStringLiteral("compatibility"), compatibility},
    };
}

QString join(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

} // namespace

QString OpenCodeConfiguration::defaultSchemaURL()
{
    return QStringLiteral("https://opencode.ai/config.json");
}

QString OpenCodeConfiguration::folderUnavailableText()
{
    return QStringLiteral("The selected list folder is unavailable. Choose an existing folder and try again.");
}

QString OpenCodeConfiguration::noModelText()
{
    return QStringLiteral("Vostrel has no model to use. Please try again.");
}

QString OpenCodeConfiguration::hexDigest(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}

std::expected<OpenCodeConfiguration, Failure> OpenCodeConfiguration::make(const Inputs &inputs)
{
    const AgentRuntime::RuntimeSettings &settings = inputs.settings;
    OpenCodeConfiguration configuration;

    if (settings.projectFolder) {
        configuration.m_directory = settings.projectFolder->toLocalFile();
    } else {
        configuration.m_directory = inputs.workspace;
        if (auto created = createPrivateDirectory(inputs.workspace); !created)
            return std::unexpected(created.error());
    }
    const QFileInfo folder(configuration.m_directory);
    if (configuration.m_directory.isEmpty() || !folder.exists() || !folder.isDir())
        return std::unexpected(Failure::message(folderUnavailableText()));
    if (settings.models.isEmpty())
        return std::unexpected(Failure::message(noModelText()));

    const QString standardised = QDir::cleanPath(QDir(configuration.m_directory).absolutePath());
    const QString keyText = settings.userId.value_or(QString()) + u'\n' + settings.workspaceId.value_or(QString()) + u'\n'
        + settings.agentId + u'\n' + standardised;
    const QString key = hexDigest(QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256));

    configuration.m_storage = join(join(inputs.root, QStringLiteral("Sessions")), key);
    configuration.m_configHome = join(inputs.root, QStringLiteral("Config"));
    if (auto created = createPrivateDirectory(configuration.m_storage); !created)
        return std::unexpected(created.error());
    if (auto created = createPrivateDirectory(configuration.m_configHome); !created)
        return std::unexpected(created.error());

    const QString model = QStringLiteral("vostrel/") + settings.models.first().id;

    QJsonObject servers;
    if (inputs.mcp) {
        servers.insert(QStringLiteral("vostrel"),
                       QJsonObject{{QStringLiteral("type"), QStringLiteral("remote")},
                                   {QStringLiteral("url"), inputs.mcp->url},
                                   {QStringLiteral("oauth"), false},
                                   {QStringLiteral("codemode"), false},
                                   {QStringLiteral("headers"),
                                    QJsonObject{{QStringLiteral("Authorization"), QString(QStringLiteral("Bearer ") + inputs.mcp->token)}}}});
    }
    if (settings.computerUse) {
        QJsonObject environment;
        const auto variables = AgentRuntime::ComputerUse::serverEnvironment();
        for (auto it = variables.begin(); it != variables.end(); ++it)
            environment.insert(it.key(), it.value());
        servers.insert(AgentRuntime::ComputerUse::serverName(),
                       QJsonObject{{QStringLiteral("type"), QStringLiteral("local")},
                                   {QStringLiteral("command"),
                                    QJsonArray{settings.computerUse->executable.toLocalFile(), QStringLiteral("mcp")}},
                                   {QStringLiteral("environment"), environment},
                                   {QStringLiteral("codemode"), false}});
    }

    QJsonObject models;
    for (const AgentRuntime::RuntimeModel &entry : settings.models)
        models.insert(entry.id, modelEntry(entry));

    const QString folderText = QStringLiteral("Your current working folder is ") + configuration.m_directory
        + QStringLiteral(".\nUse absolute paths when working elsewhere. Respect project AGENTS.md instructions.\n"
                         "Terminal commands and file edits execute immediately on this Mac; they are not pending Vostrel changes.\n"
                         "Ask the user in normal chat when you need information; there is no question tool.");
    QStringList promptParts;
    if (!settings.systemPrompt.isEmpty())
        promptParts << settings.systemPrompt;
    promptParts << folderText;
    const QString effect = settings.asksBeforeActing ? QStringLiteral("ask") : QStringLiteral("allow");

    const QJsonObject document{
        {QStringLiteral("$schema"), inputs.schemaURL},
        {QStringLiteral("model"), model},
        {QStringLiteral("default_agent"), QStringLiteral("vostrel")},
        {QStringLiteral("update"), QStringLiteral("disable")},
        {QStringLiteral("share"), QStringLiteral("disabled")},
        {QStringLiteral("snapshots"), false},
        {QStringLiteral("formatter"), false},
        {QStringLiteral("policies"),
         QJsonArray{rule(QStringLiteral("provider.use"), QStringLiteral("*"), QStringLiteral("deny")),
                    rule(QStringLiteral("provider.use"), QStringLiteral("vostrel"), QStringLiteral("allow"))}},
        {QStringLiteral("providers"),
         QJsonObject{{QStringLiteral("vostrel"),
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("Vostrel")},
                                  {QStringLiteral("package"), QStringLiteral("aisdk:@ai-sdk/openai-compatible")},
                                  {QStringLiteral("settings"),
                                   QJsonObject{{QStringLiteral("baseURL"), inputs.gateway.toString()},
                                               {QStringLiteral("apiKey"), inputs.apiKey}}},
                                  {QStringLiteral("models"), models}}}}},
        {QStringLiteral("agents"),
         QJsonObject{{QStringLiteral("vostrel"),
                      QJsonObject{{QStringLiteral("mode"), QStringLiteral("primary")},
                                  {QStringLiteral("description"), QStringLiteral("Vostrel's personal assistant")},
                                  {QStringLiteral("model"), model},
                                  {QStringLiteral("steps"), settings.maxSteps},
                                  {QStringLiteral("system"), promptParts.join(QStringLiteral("\n\n"))}}},
                     {QStringLiteral("title"), QJsonObject{{QStringLiteral("model"), model}}}}},
        {QStringLiteral("permissions"),
         QJsonArray{rule(QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("allow")),
                    rule(QStringLiteral("question"), QStringLiteral("*"), QStringLiteral("deny")),
                    rule(QStringLiteral("execute"), QStringLiteral("*"), QStringLiteral("deny")),
                    rule(QStringLiteral("shell"), QStringLiteral("*"), effect),
                    rule(QStringLiteral("edit"), QStringLiteral("*"), effect)}},
        {QStringLiteral("mcp"), QJsonObject{{QStringLiteral("servers"), servers}}},
        {QStringLiteral("skills"), QJsonArray{join(inputs.workspace, QStringLiteral(".agents/skills"))}},
    };
    configuration.m_content = QJsonDocument(document).toJson(QJsonDocument::Compact);
    configuration.m_hasTools = !servers.isEmpty();
    return configuration;
}

Environment OpenCodeConfiguration::environment() const
{
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    Environment environment;
    for (const char *name : {"HOME", "USER", "LOGNAME", "SHELL", "TMPDIR", "LANG", "LC_ALL", "SSH_AUTH_SOCK"}) {
        const QString key = QString::fromLatin1(name);
        if (system.contains(key))
            environment.insert(key, system.value(key));
    }
    // The server runs in the agent's folder: an empty or relative piece of the inherited PATH would
    // let a program planted there run in place of the one meant, so only absolute ones are kept.
    QStringList inherited;
    for (const QString &piece : system.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(piece))
            inherited << piece;
    }
    const QString path = system.contains(QStringLiteral("PATH")) ? inherited.join(u':')
                                                                 : QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin");
    environment.insert(QStringLiteral("PATH"), QStringList{path, QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin"),
                                                           join(QDir::homePath(), QStringLiteral(".local/bin"))}
                                                   .join(u':'));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), join(m_storage, QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), join(m_storage, QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), join(m_storage, QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome);
    environment.insert(QStringLiteral("OPENCODE_CONFIG_CONTENT"), QString::fromUtf8(m_content));
    environment.insert(QStringLiteral("OPENCODE_TEST_HOME"), join(m_storage, QStringLiteral("home")));
    for (const char *name : {"OPENCODE_DISABLE_PROJECT_CONFIG", "OPENCODE_DISABLE_AUTOUPDATE", "OPENCODE_DISABLE_MODELS_FETCH",
                             "OPENCODE_DISABLE_FILEWATCHER"})
        environment.insert(QString::fromLatin1(name), QStringLiteral("true"));
    return environment;
}

} // namespace LocalRuntime
