// The runtime host's plan and usage questions: Claude Code's control requests, Codex's app
// server and Cursor's dashboard service.
#include "localruntime/runtimehost.h"

#include "localruntime/jsonvalue.h"
#include "localruntime/pendingreplies.h"
#include "localruntime/rpcconnection.h"
#include "localruntime/streamprocess.h"
#include "localruntime/usage/harnessusage.h"

#include "platform/secretstore.h"
#include "runtime/runtimeharness.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkRequest>

#include <coroutine>

namespace LocalRuntime {

using AgentRuntime::RuntimeHarness;

namespace {

QString unavailableText(RuntimeHarness harness)
{
    return harnessDisplayName(harness) + QStringLiteral(" is unavailable. Check its installation and sign-in.");
}

QCoro::Task<void> closeLater(std::shared_ptr<RPCConnection> connection)
{
    auto closing = connection->close();
    co_await closing;
}

// Hands each "control_response" to the request waiting under its id; the end of the output fails
// whatever still waits.
QCoro::Task<void> readControlResponses(std::shared_ptr<StreamProcess> child, std::shared_ptr<PendingReplies> pending,
                                       Failure ended)
{
    AsyncQueue<JSONValue> messages = child->messages();
    while (true) {
        auto next = messages.next();
        const std::optional<JSONValue> message = co_await next;
        if (!message)
            break;
        if ((*message)[QStringLiteral("type")].string() != QStringLiteral("control_response"))
            continue;
        const JSONValue &response = (*message)[QStringLiteral("response")];
        const auto id = response[QStringLiteral("request_id")].string();
        if (response.isObject() && id && pending->isWaiting(*id))
            pending->resolve(*id, response);
    }
    pending->failAll(ended);
}

// Reads one secret of the user's store into memory; it never touches a file.
struct SecretRead
{
    Platform::SecretStore *store;
    QString key;
    QObject *context;
    std::optional<QByteArray> secret;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        store->read(key, context, [this, handle](std::expected<std::optional<QByteArray>, Platform::SecretStoreError> answer) {
            if (answer && *answer)
                secret = **answer;
            handle.resume();
        });
    }
    std::optional<QByteArray> await_resume() { return std::move(secret); }
};

} // namespace

QCoro::Task<std::expected<HarnessUsage, Failure>> RuntimeHost::usage(RuntimeHarness harness)
{
    const auto program = executableURL(harness);
    if (!program || harness == RuntimeHarness::vostrel)
        co_return std::unexpected(Failure::message(unavailableText(harness)));
    if (harness == RuntimeHarness::claudeCode) {
        auto exchange = claudeUsageExchange(*program);
        co_return co_await exchange;
    }
    if (harness == RuntimeHarness::codex) {
        auto exchange = codexUsageExchange(*program);
        co_return co_await exchange;
    }
    auto exchange = cursorUsageExchange(*program);
    co_return co_await exchange;
}

QCoro::Task<std::expected<HarnessUsage, Failure>> RuntimeHost::claudeUsageExchange(QString program)
{
    QPointer<RuntimeHost> self(this);
    auto checking = runSetupCommand(program, {QStringLiteral("auth"), QStringLiteral("status"), QStringLiteral("--json")},
                                    std::nullopt, std::chrono::seconds(20));
    const auto status = co_await checking;
    if (!status)
        co_return std::unexpected(status.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    const JSONValue answer = JSONValue::parse(status->output.toUtf8()).value_or(JSONValue());
    if (!answer.isObject() || answer[QStringLiteral("loggedIn")].boolean() != std::optional<bool>(true))
        co_return HarnessUsage{QStringLiteral("Not signed in"), {}, QStringLiteral("Sign in to Claude Code to view your plan and usage.")};
    const auto subscription = answer[QStringLiteral("subscriptionType")].string();
    if (!subscription)
        co_return HarnessUsage{QStringLiteral("API / external provider"), {},
                               QStringLiteral("Subscription limits aren\u2019t available for this billing method.")};
    const QString plan = planLabel(*subscription, RuntimeHarness::claudeCode);
    const HarnessUsage couldNotLoad{plan, {}, QStringLiteral("Couldn\u2019t load Claude Code usage. Check its sign-in and version.")};

    const QStringList arguments{QStringLiteral("--print"), QStringLiteral("--input-format"), QStringLiteral("stream-json"),
                                QStringLiteral("--output-format"), QStringLiteral("stream-json"), QStringLiteral("--verbose"),
                                QStringLiteral("--no-session-persistence"), QStringLiteral("--safe-mode"),
                                QStringLiteral("--strict-mcp-config"), QStringLiteral("--mcp-config"),
                                QStringLiteral("{\"mcpServers\":{}}"), QStringLiteral("--tools"), QString()};
    auto child = std::make_shared<StreamProcess>(program, arguments, m_cli.environment(), QDir::homePath(), m_reaper);
    if (!child->start()) {
        child->stopInBackground();
        co_return couldNotLoad;
    }
    auto pending = std::make_shared<PendingReplies>();
    readControlResponses(child, pending, Failure::message(unavailableText(RuntimeHarness::claudeCode)));

    JSONValue reply;
    for (const QString &subtype : {QStringLiteral("initialize"), QStringLiteral("get_usage")}) {
        const JSONValue::Object request{{QStringLiteral("type"), QStringLiteral("control_request")},
                                        {QStringLiteral("request_id"), subtype},
                                        {QStringLiteral("request"), JSONValue::Object{{QStringLiteral("subtype"), subtype}}}};
        auto waiting = pending->wait(subtype, std::chrono::seconds(20), [child, request]() { return child->writeLine(request); });
        const PendingReplies::Result result = co_await waiting;
        if (!result) {
            child->stopInBackground();
            if (result.error().kind == Failure::Kind::cancelled)
                co_return std::unexpected(result.error());
            co_return couldNotLoad;
        }
        reply = *result;
    }
    child->stopInBackground();
    const JSONValue &response = reply[QStringLiteral("response")];
    if (reply[QStringLiteral("subtype")].string() != QStringLiteral("success") || !response.isObject())
        co_return HarnessUsage{plan, {}, QStringLiteral("Update Claude Code to read usage here.")};
    co_return claudeUsage(response, plan);
}

QCoro::Task<std::expected<HarnessUsage, Failure>> RuntimeHost::codexUsageExchange(QString program)
{
    auto child = std::make_shared<StreamProcess>(program, QStringList{QStringLiteral("app-server")}, m_cli.environment(),
                                                 QDir::homePath(), m_reaper);
    auto connection = std::make_shared<RPCConnection>(child, false);
    if (auto started = connection->start(); !started) {
        closeLater(connection);
        co_return std::unexpected(started.error());
    }
    const JSONValue::Object clientInfo{{QStringLiteral("name"), QStringLiteral("vostrel")},
                                       {QStringLiteral("title"), QStringLiteral("Vostrel")},
                                       {QStringLiteral("version"), QStringLiteral("1.0")}};
    auto initializing = connection->request(QStringLiteral("initialize"), {{QStringLiteral("clientInfo"), clientInfo}},
                                            std::chrono::seconds(20));
    const auto initialized = co_await initializing;
    if (!initialized) {
        closeLater(connection);
        co_return std::unexpected(initialized.error());
    }
    connection->notify(QStringLiteral("initialized"), {});
    auto reading = connection->request(QStringLiteral("account/read"), {{QStringLiteral("refreshToken"), false}},
                                       std::chrono::seconds(20));
    const auto accountReply = co_await reading;
    if (!accountReply) {
        closeLater(connection);
        co_return std::unexpected(accountReply.error());
    }
    auto limiting = connection->request(QStringLiteral("account/rateLimits/read"), {}, std::chrono::seconds(20));
    const auto limits = co_await limiting;
    closeLater(connection);
    co_return codexUsage((*accountReply)[QStringLiteral("account")], limits ? *limits : JSONValue());
}

QCoro::Task<std::expected<HarnessUsage, Failure>> RuntimeHost::cursorUsageExchange(QString program)
{
    QPointer<RuntimeHost> self(this);
    const Failure unavailable = Failure::message(unavailableText(RuntimeHarness::cursor));
    auto asking = runSetupCommand(program, {QStringLiteral("about"), QStringLiteral("--format"), QStringLiteral("json")},
                                  std::nullopt, std::chrono::seconds(20));
    const auto about = co_await asking;
    if (!about)
        co_return std::unexpected(about.error());
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    const JSONValue account = JSONValue::parse(about->output.toUtf8()).value_or(JSONValue());
    const auto email = account[QStringLiteral("userEmail")].string();
    if (!account.isObject() || !email || email->isEmpty())
        co_return std::unexpected(unavailable);

    if (!m_cursorTokenStore)
        m_cursorTokenStore = new Platform::SecretStore(QStringLiteral("cursor-access-token"),
                                                       Platform::SecretStore::Mode::SecretService, this);
    SecretRead read{m_cursorTokenStore, QStringLiteral("cursor-user"), this, std::nullopt};
    const std::optional<QByteArray> stored = co_await read;
    if (!self)
        co_return std::unexpected(Failure::cancelled());
    const QByteArray token = stored ? stored->trimmed() : QByteArray();
    if (token.isEmpty())
        co_return std::unexpected(unavailable);

    QNetworkRequest request(VendorHosts::https(m_vendorHosts.cursorDashboard,
                                               QStringLiteral("/aiserver.v1.DashboardService/GetCurrentPeriodUsage")));
    request.setTransferTimeout(20'000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Connect-Protocol-Version", "1");
    request.setRawHeader("x-cursor-client-type", "cli");
    request.setRawHeader("Authorization", "Bearer " + token);
    auto sending = m_vendorClient->fetch(request, "POST", QByteArrayLiteral("{}"), 16 * 1024 * 1024);
    const auto answer = co_await sending;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (answer->status != 200 || answer->oversize)
        co_return std::unexpected(unavailable);
    const auto tier = account[QStringLiteral("subscriptionTier")].string();
    const QString plan = tier ? planLabel(*tier, RuntimeHarness::cursor) : QStringLiteral("Cursor");
    co_return cursorUsage(plan, JSONValue::parse(answer->body).value_or(JSONValue()));
}

} // namespace LocalRuntime
