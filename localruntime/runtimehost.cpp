#include "localruntime/runtimehost.h"

#if __has_include("runtime/runtimeharness.h")
#include "runtime/runtimeharness.h"
#endif

#include "localruntime/install/computeruseinstaller.h"
#include "localruntime/install/opencodeinstaller.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/opencode/opencodeprogram.h"
#include "localruntime/rpcconnection.h"
#include "localruntime/streamprocess.h"

#include "platform/settings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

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
    m_vendorClient = new VendorClient(this);
    // The version the adapter looks for, so what is installed is what runs.
    m_openCode = new OpenCodeInstaller(m_directory + QStringLiteral("/OpenCode"), OpenCodeProgram::version(), m_vendorClient, this);
    m_openCode->setRegistryHost(m_vendorHosts.npmRegistry);
    // No digest ships with the program: an install needs one configured for the pinned version.
    m_openCode->setArchiveDigest(Platform::Settings::standard().value(QStringLiteral("openCodeArchiveDigest")).toString());
    m_computerUseInstaller = new ComputerUseInstaller(m_directory + QStringLiteral("/OpenCode/ComputerUse"), QStringLiteral("1.1.2"), this);
    m_signInHosts.insert(QStringLiteral("claude"),
                         {QStringLiteral("claude.ai"), QStringLiteral("console.anthropic.com"), QStringLiteral("platform.claude.com")});
    m_signInHosts.insert(QStringLiteral("codex"), {QStringLiteral("auth.openai.com"), QStringLiteral("chatgpt.com")});
    m_signInHosts.insert(QStringLiteral("cursor-agent"),
                         {QStringLiteral("cursor.com"), QStringLiteral("www.cursor.com"), QStringLiteral("authenticator.cursor.sh")});
}

RuntimeHost::~RuntimeHost() = default;

void RuntimeHost::setVendorHosts(VendorHosts hosts)
{
    m_vendorHosts = std::move(hosts);
    m_openCode->setRegistryHost(m_vendorHosts.npmRegistry);
}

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

QCoro::Task<std::expected<SetupOutput, Failure>> RuntimeHost::runSetupCommand(QString executable, QStringList arguments,
                                                                              std::optional<Environment> environment,
                                                                              std::chrono::milliseconds timeout,
                                                                              std::function<void(const QString &)> onOutput,
                                                                              CancellationToken cancellation)
{
    auto task = LocalRuntime::runSetupCommand(m_reaper, m_cli, std::move(executable), std::move(arguments), std::move(environment),
                                              timeout, std::move(onOutput), std::move(cancellation));
    co_return co_await task;
}

namespace {

// Closes the connection in the background; the status answer does not wait for the child.
QCoro::Task<void> closeLater(std::shared_ptr<RPCConnection> connection)
{
    auto task = connection->close();
    co_await task;
}

std::optional<QString> stringMember(const JSONValue &value, const QString &name)
{
    return value[name].string();
}

} // namespace

QCoro::Task<std::expected<HarnessStatus, Failure>> RuntimeHost::status(AgentRuntime::RuntimeHarness harness)
{
    QPointer<RuntimeHost> self(this);
    const std::optional<QString> program = executableURL(harness);
    const std::optional<QString> name = programName(harness);
    if (!program || !name)
        co_return HarnessStatus::notInstalled();
    const QString display = harnessDisplayName(harness);
    QStringList arguments;
    if (*name == QStringLiteral("claude"))
        arguments = {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("--json")};
    else if (*name == QStringLiteral("codex"))
        arguments = {QStringLiteral("login"), QStringLiteral("status")};
    else
        arguments = {QStringLiteral("status"), QStringLiteral("--format"), QStringLiteral("json")};

    auto statusTask = runSetupCommand(*program, arguments, std::nullopt, std::chrono::seconds(20));
    const auto answered = co_await statusTask;
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    if (!answered)
        co_return std::unexpected(answered.error());
    if (answered->status == 1)
        co_return HarnessStatus::signedOut();
    if (answered->status != 0)
        co_return std::unexpected(Failure::message(QStringLiteral("Couldn't check ") + display + QStringLiteral(". Please try again.")));
    const JSONValue statusAnswer = JSONValue::parse(answered->output.toUtf8()).value_or(JSONValue());

    if (*name == QStringLiteral("claude")) {
        const auto loggedIn = statusAnswer[QStringLiteral("loggedIn")].boolean();
        if (!statusAnswer.isObject() || !loggedIn)
            co_return std::unexpected(Failure::message(
                QStringLiteral("Couldn't read Claude Code's sign-in status. Update Claude Code and try again.")));
        if (!*loggedIn)
            co_return HarnessStatus::signedOut();
        const auto plan = stringMember(statusAnswer, QStringLiteral("subscriptionType"));
        co_return HarnessStatus::signedIn(firstNonEmpty({stringMember(statusAnswer, QStringLiteral("email"))}),
                                          plan ? std::optional<QString>(planLabel(*plan, harness)) : std::nullopt);
    }

    if (*name == QStringLiteral("cursor-agent")) {
        const auto authenticated = statusAnswer[QStringLiteral("isAuthenticated")].boolean();
        if (!statusAnswer.isObject() || !authenticated)
            co_return std::unexpected(
                Failure::message(QStringLiteral("Couldn't read Cursor's sign-in status. Update Cursor and try again.")));
        if (!*authenticated)
            co_return HarnessStatus::signedOut();
        auto aboutTask = runSetupCommand(*program, {QStringLiteral("about"), QStringLiteral("--format"), QStringLiteral("json")},
                                         std::nullopt, std::chrono::seconds(20));
        const auto about = co_await aboutTask;
        if (!self)
            co_return std::unexpected(Failure::cancelled());
        if (!about)
            co_return std::unexpected(about.error());
        const JSONValue account = JSONValue::parse(about->output.toUtf8()).value_or(JSONValue());
        const auto email = firstNonEmpty({stringMember(statusAnswer[QStringLiteral("userInfo")], QStringLiteral("email")),
                                          stringMember(statusAnswer, QStringLiteral("email")),
                                          stringMember(account, QStringLiteral("userEmail"))});
        if (!email)
            co_return std::unexpected(Failure::message(
                QStringLiteral("Couldn't verify your Cursor account. Check your connection or sign in again.")));
        const auto tier = stringMember(account, QStringLiteral("subscriptionTier"));
        co_return HarnessStatus::signedIn(email, tier ? std::optional<QString>(planLabel(*tier, harness)) : std::nullopt);
    }

    // Codex: the account comes from its app server; any trouble there leaves the details out.
    auto process = std::make_shared<StreamProcess>(*program, QStringList{QStringLiteral("app-server")}, m_cli.environment(),
                                                   QDir::homePath(), m_reaper);
    auto connection = std::make_shared<RPCConnection>(process, false);
    if (!connection->start()) {
        closeLater(connection);
        co_return HarnessStatus::signedIn(std::nullopt, std::nullopt);
    }
    const JSONValue::Object clientInfo{{QStringLiteral("name"), QStringLiteral("vostrel")},
                                       {QStringLiteral("title"), QStringLiteral("Vostrel")},
                                       {QStringLiteral("version"), QStringLiteral("1.0")}};
    auto initialize = connection->request(QStringLiteral("initialize"), {{QStringLiteral("clientInfo"), clientInfo}},
                                          std::chrono::seconds(5));
    const auto initialized = co_await initialize;
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    if (!initialized) {
        closeLater(connection);
        co_return HarnessStatus::signedIn(std::nullopt, std::nullopt);
    }
    connection->notify(QStringLiteral("initialized"), {});
    auto read = connection->request(QStringLiteral("account/read"), {{QStringLiteral("refreshToken"), false}},
                                    std::chrono::seconds(5));
    const auto accountReply = co_await read;
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    closeLater(connection);
    if (!accountReply)
        co_return HarnessStatus::signedIn(std::nullopt, std::nullopt);
    const JSONValue account = (*accountReply)[QStringLiteral("account")];
    if (!account.isObject() || account[QStringLiteral("type")].string() != QStringLiteral("chatgpt"))
        co_return HarnessStatus::signedIn(std::nullopt, std::nullopt);
    const auto plan = stringMember(account, QStringLiteral("planType"));
    co_return HarnessStatus::signedIn(firstNonEmpty({stringMember(account, QStringLiteral("email"))}),
                                      plan ? std::optional<QString>(planLabel(*plan, harness)) : std::nullopt);
}

QCoro::Task<std::expected<Version, Failure>> RuntimeHost::installedVersion(QString program)
{
    QPointer<RuntimeHost> self(this);
    auto task = runSetupCommand(std::move(program), {QStringLiteral("--version")}, std::nullopt, std::chrono::seconds(10));
    const auto result = co_await task;
    if (!result)
        co_return std::unexpected(result.error());
    const Failure unreadable = Failure::message(QStringLiteral("Couldn't read the installed version. Please try again."));
    if (result->status != 0)
        co_return std::unexpected(unreadable);
    for (const QString &word : result->output.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (const auto version = parseVersion(word))
            co_return *version;
    }
    co_return std::unexpected(unreadable);
}

namespace {

Failure needsSetup(AgentRuntime::RuntimeHarness harness)
{
    return Failure::needsSetup(harnessDisplayName(harness)
                               + QStringLiteral(" isn't set up on this Mac yet. Set it up, then send your message again."));
}

} // namespace

QStringList RuntimeHost::signInHosts(AgentRuntime::RuntimeHarness harness) const
{
    const auto program = programName(harness);
    return program ? m_signInHosts.value(*program) : QStringList();
}

void RuntimeHost::setSignInHosts(AgentRuntime::RuntimeHarness harness, QStringList hosts)
{
    if (const auto program = programName(harness))
        m_signInHosts.insert(*program, std::move(hosts));
}

std::optional<QUrl> RuntimeHost::authorizationURL(const QString &text, AgentRuntime::RuntimeHarness harness) const
{
    const QStringList hosts = signInHosts(harness);
    static const QRegularExpression link(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://[^\\s<>\"'`]+"));
    auto matches = link.globalMatch(text);
    while (matches.hasNext()) {
        QString candidate = matches.next().captured(0);
        // Sentence punctuation around a printed link is not part of it.
        while (!candidate.isEmpty() && QStringLiteral(".,;:!?)]}").contains(candidate.back()))
            candidate.chop(1);
        const QUrl url(candidate, QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != QStringLiteral("https"))
            continue;
        if (hosts.contains(url.host(QUrl::FullyEncoded)))
            return url;
    }
    return std::nullopt;
}

QCoro::Task<std::expected<void, Failure>> RuntimeHost::signIn(AgentRuntime::RuntimeHarness harness,
                                                               std::function<void(const QUrl &)> onAuthorizationURL,
                                                               CancellationToken cancellation)
{
    const std::optional<QString> program = executableURL(harness);
    const std::optional<QString> name = programName(harness);
    if (!program || !name)
        co_return std::unexpected(needsSetup(harness));
    const QStringList arguments = *name == QStringLiteral("claude") ? QStringList{QStringLiteral("auth"), QStringLiteral("login")}
                                                                     : QStringList{QStringLiteral("login")};
    auto reported = std::make_shared<std::optional<QUrl>>();
    QPointer<RuntimeHost> self(this);
    const auto finder = [self, reported, harness, onAuthorizationURL](const QString &text) {
        if (*reported || !self)
            return;
        const auto found = self->authorizationURL(text, harness);
        if (!found)
            return;
        *reported = *found;
        if (onAuthorizationURL)
            onAuthorizationURL(*found);
    };
    auto task = runSetupCommand(*program, arguments, std::nullopt, std::chrono::seconds(600), finder, std::move(cancellation));
    const auto result = co_await task;
    if (!result)
        co_return std::unexpected(result.error());
    if (result->status != 0)
        co_return std::unexpected(
            Failure::message(QStringLiteral("Sign-in didn't finish. Try again and complete the steps in your browser.")));
    co_return std::expected<void, Failure>();
}

QCoro::Task<std::expected<void, Failure>> RuntimeHost::signOut(AgentRuntime::RuntimeHarness harness)
{
    QPointer<RuntimeHost> self(this);
    const std::optional<QString> program = executableURL(harness);
    const std::optional<QString> name = programName(harness);
    if (!program || !name)
        co_return std::unexpected(needsSetup(harness));
    const QString display = harnessDisplayName(harness);
    const QStringList arguments = *name == QStringLiteral("claude") ? QStringList{QStringLiteral("auth"), QStringLiteral("logout")}
                                                                     : QStringList{QStringLiteral("logout")};
    auto task = runSetupCommand(*program, arguments, std::nullopt, std::chrono::seconds(20));
    const auto result = co_await task;
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    if (!result)
        co_return std::unexpected(result.error());
    if (result->status != 0)
        co_return std::unexpected(Failure::message(QStringLiteral("Couldn't sign out of ") + display
                                                   + QStringLiteral(". Check its account settings and try again.")));
    auto check = self->status(harness);
    const auto now = co_await check;
    if (!now)
        co_return std::unexpected(now.error());
    if (now->kind == HarnessStatus::Kind::signedIn)
        co_return std::unexpected(Failure::message(display + QStringLiteral(" is still signed in. Check its account settings and try again.")));
    co_return std::expected<void, Failure>();
}

} // namespace LocalRuntime
