#include "localruntime/adapters/codexadapter.h"

#include "localruntime/clocksleep.h"

#include "platform/clock.h"

#include "runtime/runtimehelpers.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

// GCC 12 reports nested JSON literals (lists of maps of variants) as dangling or uninitialised at
// -O2; they are neither, and the warnings stay on elsewhere.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

Q_LOGGING_CATEGORY(lcCodex, "com.brenvik.Vostrel.Codex")

namespace LocalRuntime {

using namespace AgentRuntime;

namespace {

std::optional<QString> str(const JSONValue &value, const QString &key)
{
    return value[key].string();
}

JSONValue::Array textInput(const QString &text)
{
    JSONValue::Object part;
    part.insert(QStringLiteral("type"), QStringLiteral("text"));
    part.insert(QStringLiteral("text"), text);
    return JSONValue::Array{JSONValue(part)};
}

QString approvalPolicy(bool asks)
{
    return asks ? QStringLiteral("untrusted") : QStringLiteral("never");
}

std::optional<QString> subagentName(const JSONValue &path)
{
    const auto text = path.string();
    if (!text)
        return std::nullopt;
    const QStringList pieces = text->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    QString name = pieces.last();
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    if (name.isEmpty())
        return std::nullopt;
    return name.left(1).toUpper() + name.mid(1);
}

RuntimeError fromFailure(const Failure &failure)
{
    return toRuntimeError(failure);
}

} // namespace

CodexAdapter::CodexAdapter(RuntimeSettings settings, std::optional<QString> threadId, AdapterHost &host, QObject *parent)
    : RPCAdapter(std::move(settings), host,
                 Child{RuntimeHarness::codex, {QStringLiteral("app-server")}, false, QStringLiteral("Codex isn't running."),
                       QStringLiteral("Codex stopped unexpectedly.")},
                 parent),
      m_threadId(std::move(threadId))
{
}

CodexAdapter::~CodexAdapter() = default;

JSONValue::Object CodexAdapter::threadParameters(const RuntimeTurn &turn) const
{
    JSONValue::Object config;
    config.insert(QStringLiteral("model_auto_compact_token_limit"), 200000);
    if (m_mcp) {
        JSONValue::Object server;
        server.insert(QStringLiteral("url"), m_mcp->url);
        server.insert(QStringLiteral("bearer_token_env_var"), QStringLiteral("VOSTREL_MCP_TOKEN"));
        server.insert(QStringLiteral("tool_timeout_sec"), 300);
        config.insert(QStringLiteral("mcp_servers.vostrel"), server);
    }
    JSONValue::Object params;
    params.insert(QStringLiteral("model"), turn.model);
    params.insert(QStringLiteral("approvalPolicy"), approvalPolicy(m_settings.asksBeforeActing));
    params.insert(QStringLiteral("sandbox"), QStringLiteral("danger-full-access"));
    params.insert(QStringLiteral("cwd"), m_workspace);
    if (turn.isFast)
        params.insert(QStringLiteral("serviceTier"), QStringLiteral("priority"));
    params.insert(QStringLiteral("config"), config);
    return params;
}

void CodexAdapter::completeEnvironment(Environment &environment) const
{
    if (m_mcp)
        environment.insert(QStringLiteral("VOSTREL_MCP_TOKEN"), m_mcp->token);
}

QCoro::Task<std::optional<RuntimeError>> CodexAdapter::greet(std::shared_ptr<RPCConnection> connection)
{
    QPointer<CodexAdapter> self(this);
    JSONValue::Object clientInfo;
    clientInfo.insert(QStringLiteral("name"), QStringLiteral("vostrel"));
    clientInfo.insert(QStringLiteral("title"), QStringLiteral("Vostrel"));
    clientInfo.insert(QStringLiteral("version"), runtimeAppVersion());
    JSONValue::Object initialize;
    initialize.insert(QStringLiteral("clientInfo"), clientInfo);
    Answer initialized = co_await ask(QStringLiteral("initialize"), initialize, initializeTimeout);
    if (!self)
        co_return RuntimeError::cancelled();
    if (!initialized)
        co_return fromFailure(*initialized.failure);
    connection->notify(QStringLiteral("initialized"), {});
    JSONValue::Object accountParams;
    accountParams.insert(QStringLiteral("refreshToken"), false);
    Answer account = co_await ask(QStringLiteral("account/read"), accountParams);
    if (!self)
        co_return RuntimeError::cancelled();
    if (!account)
        co_return fromFailure(*account.failure);
    if (!account.value[QStringLiteral("account")].isObject() && account.value[QStringLiteral("requiresOpenaiAuth")].boolean() == true)
        co_return RuntimeError(RuntimeFailure::needsSetup(RuntimeHarness::codex));
    co_return std::nullopt;
}

void CodexAdapter::connectionDropped()
{
    m_isThreadLoaded = false;
}

QCoro::Task<CodexAdapter::Result> CodexAdapter::openThread(RuntimeTurn turn)
{
    QPointer<CodexAdapter> self(this);
    if (auto launched = co_await launch(); !launched)
        co_return launched;
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (m_isThreadLoaded)
        co_return Result{};
    if (m_threadId) {
        JSONValue::Object params = threadParameters(turn);
        params.insert(QStringLiteral("threadId"), *m_threadId);
        params.insert(QStringLiteral("excludeTurns"), true);
        Answer resumed = co_await ask(QStringLiteral("thread/resume"), params);
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
        if (resumed) {
            m_isThreadLoaded = true;
            co_return Result{};
        }
        if (resumed.failure->kind != Failure::Kind::rpc || resumed.failure->code == RPCConnection::closedCode)
            co_return std::unexpected(fromFailure(*resumed.failure));
        qCCritical(lcCodex, "Couldn't resume thread %s: error %d", qPrintable(*m_threadId), resumed.failure->code);
    }
    Answer started = co_await ask(QStringLiteral("thread/start"), threadParameters(turn));
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (!started)
        co_return std::unexpected(fromFailure(*started.failure));
    std::optional<QString> id = started.value[QStringLiteral("thread")][QStringLiteral("id")].string();
    if (!id)
        id = str(started.value, QStringLiteral("threadId"));
    if (!id)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Codex couldn't start a conversation."))));
    m_threadId = id;
    m_isThreadLoaded = true;
    m_isNewThread = true;
    co_return Result{};
}

QCoro::Task<std::expected<void, RuntimeError>> CodexAdapter::prepare(RuntimeTurn turn)
{
    co_return co_await openThread(std::move(turn));
}

RuntimeEventStream CodexAdapter::send(RuntimeTurn turn)
{
    RuntimeEventStream stream = m_channel.open();
    m_turnId.reset();
    m_turnError.reset();
    m_isInterrupting = false;
    runTurn(std::move(turn));
    return stream;
}

QCoro::Task<void> CodexAdapter::runTurn(RuntimeTurn turn)
{
    QPointer<CodexAdapter> self(this);
    auto opened = co_await openThread(turn);
    if (!self)
        co_return;
    if (!opened) {
        endStream(opened.error());
        co_return;
    }
    if (m_isInterrupting || !m_connection || !m_threadId) {
        endStream(std::nullopt);
        co_return;
    }
    if (m_isNewThread)
        m_channel.deliver(RuntimeEvent::sessionStarted(*m_threadId));
    JSONValue::Object sandbox;
    sandbox.insert(QStringLiteral("type"), QStringLiteral("dangerFullAccess"));
    JSONValue::Object params;
    params.insert(QStringLiteral("threadId"), *m_threadId);
    params.insert(QStringLiteral("input"), textInput(turn.promptText(m_isNewThread)));
    params.insert(QStringLiteral("model"), turn.model);
    params.insert(QStringLiteral("effort"), rawValue(turn.effort));
    params.insert(QStringLiteral("approvalPolicy"), approvalPolicy(m_settings.asksBeforeActing));
    params.insert(QStringLiteral("sandboxPolicy"), sandbox);
    if (turn.isFast)
        params.insert(QStringLiteral("serviceTier"), QStringLiteral("priority"));
    m_isNewThread = false;
    Answer started = co_await ask(QStringLiteral("turn/start"), params);
    if (!self)
        co_return;
    if (!started) {
        endStream(fromFailure(*started.failure));
        co_return;
    }
    if (!m_turnId && m_channel.isOpen())
        m_turnId = started.value[QStringLiteral("turn")][QStringLiteral("id")].string();
}

QCoro::Task<std::expected<void, RuntimeError>> CodexAdapter::steer(QString text)
{
    if (!m_connection || !m_threadId || !m_turnId)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Codex has no running turn to steer."))));
    JSONValue::Object params;
    params.insert(QStringLiteral("threadId"), *m_threadId);
    params.insert(QStringLiteral("expectedTurnId"), *m_turnId);
    params.insert(QStringLiteral("input"), textInput(text));
    Answer steered = co_await ask(QStringLiteral("turn/steer"), params);
    if (!steered)
        co_return std::unexpected(fromFailure(*steered.failure));
    co_return Result{};
}

QCoro::Task<void> CodexAdapter::interrupt()
{
    QPointer<CodexAdapter> self(this);
    if (!m_channel.isOpen())
        co_return;
    m_isInterrupting = true;
    const auto deadline = Platform::Clock::current().monotonic() + turnIdWait;
    while (self && !m_turnId && m_channel.isOpen() && Platform::Clock::current().monotonic() < deadline)
        co_await sleepOnClock(std::chrono::milliseconds(50));
    if (!self)
        co_return;
    if (m_connection && m_threadId && m_turnId) {
        JSONValue::Object params;
        params.insert(QStringLiteral("threadId"), *m_threadId);
        params.insert(QStringLiteral("turnId"), *m_turnId);
        co_await ask(QStringLiteral("turn/interrupt"), params, interruptTimeout);
        if (!self)
            co_return;
    }
    co_await awaitInterruption();
}

QCoro::Task<void> CodexAdapter::shutdown()
{
    m_turnId.reset();
    co_await RPCAdapter::shutdown();
}

void CodexAdapter::handleNotification(const QString &method, const JSONValue &params)
{
    const std::optional<QString> notificationThread = str(params, QStringLiteral("threadId"));
    bool own = true;
    if (params.isObject() && notificationThread) {
        if (!m_threadId) {
            own = false;
            if (method == QLatin1String("turn/started"))
                return;
        } else {
            own = *notificationThread == *m_threadId;
        }
    }
    if (method == QLatin1String("item/started") || method == QLatin1String("item/completed")) {
        handleItem(params, method == QLatin1String("item/completed"), own);
        return;
    }
    if (method == QLatin1String("mcpServer/startupStatus/updated")) {
        if (m_mcp && str(params, QStringLiteral("name")) == QStringLiteral("vostrel")
            && str(params, QStringLiteral("status")) == QStringLiteral("failed"))
            qCCritical(lcCodex, "Vostrel's MCP server failed to start: %s",
                       str(params, QStringLiteral("error")) ? "see the server's error" : "unknown error");
        return;
    }
    if (!own)
        return;
    if (method == QLatin1String("turn/started")) {
        if (m_channel.isOpen()) {
            if (auto id = params[QStringLiteral("turn")][QStringLiteral("id")].string())
                m_turnId = id;
        }
    } else if (method == QLatin1String("turn/completed")) {
        finishTurn(params[QStringLiteral("turn")]);
    } else if (method == QLatin1String("item/agentMessage/delta") || method == QLatin1String("item/reasoning/textDelta")
               || method == QLatin1String("item/reasoning/summaryTextDelta")) {
        const auto itemId = str(params, QStringLiteral("itemId"));
        const auto delta = str(params, QStringLiteral("delta"));
        if (itemId && delta)
            m_channel.deliver(RuntimeEvent::contentDelta(*itemId,
                                                         method == QLatin1String("item/agentMessage/delta") ? RuntimeEvent::Stream::assistantText
                                                                                                            : RuntimeEvent::Stream::reasoning,
                                                         *delta));
    } else if (method == QLatin1String("error")) {
        if (params[QStringLiteral("willRetry")].boolean() == true)
            return;
        m_turnError = readableError(params[QStringLiteral("error")][QStringLiteral("message")].string().value_or(
            QStringLiteral("Codex reported an error.")));
    }
}

void CodexAdapter::finishTurn(const JSONValue &turn)
{
    if (auto id = str(turn, QStringLiteral("id")); id && turn.isObject() && m_turnId && *m_turnId != *id)
        return;
    m_turnId.reset();
    if (turn.isObject() && str(turn, QStringLiteral("status")) == QStringLiteral("failed")) {
        QString text;
        if (auto message = turn[QStringLiteral("error")][QStringLiteral("message")].string())
            text = readableError(*message);
        else
            text = m_turnError.value_or(QStringLiteral("Codex couldn't finish this task."));
        endStream(RuntimeError(RuntimeFailure::message(text)));
        return;
    }
    endStream(std::nullopt);
}

void CodexAdapter::handleItem(const JSONValue &params, bool completed, bool own)
{
    const JSONValue item = params[QStringLiteral("item")];
    const std::optional<QString> type = str(item, QStringLiteral("type"));
    if (type == QStringLiteral("subAgentActivity")) {
        handleSubagentActivity(item, completed);
        return;
    }
    if (type == QStringLiteral("contextCompaction")) {
        if (completed && own)
            m_channel.deliver(RuntimeEvent::contextCompacted());
        return;
    }
    const QString thread = str(params, QStringLiteral("threadId")).value_or(QString());
    if (!own && type == QStringLiteral("agentMessage")) {
        if (auto text = str(item, QStringLiteral("text")))
            m_subagentReports.insert(thread, *text);
        else
            m_subagentReports.remove(thread);
        return;
    }
    std::optional<RuntimeItem> runtime = runtimeItem(item, !own);
    if (!runtime)
        return;
    if (!own) {
        if (!runtime->isWork())
            return;
        if (m_subagentIds.contains(thread))
            runtime->parentId = m_subagentIds.value(thread);
    }
    m_channel.deliver(completed ? RuntimeEvent::itemCompleted(std::move(*runtime)) : RuntimeEvent::itemStarted(std::move(*runtime)));
}

void CodexAdapter::handleSubagentActivity(const JSONValue &item, bool completed)
{
    const auto thread = str(item, QStringLiteral("agentThreadId"));
    const auto kind = str(item, QStringLiteral("kind"));
    if (!thread || !kind)
        return;
    if (*kind == QLatin1String("started") && !completed) {
        const auto id = str(item, QStringLiteral("id"));
        if (!id)
            return;
        m_subagentIds.insert(*thread, *id);
        RuntimeItem started;
        started.id = *id;
        started.kind = RuntimeItem::Kind::subagent;
        started.subject = subagentName(item[QStringLiteral("agentPath")]);
        m_channel.deliver(RuntimeEvent::itemStarted(std::move(started)));
    } else if ((*kind == QLatin1String("completed") || *kind == QLatin1String("interrupted")) && completed) {
        if (!m_subagentIds.contains(*thread))
            return;
        RuntimeItem done;
        done.id = m_subagentIds.value(*thread);
        done.kind = RuntimeItem::Kind::subagent;
        if (m_subagentReports.contains(*thread))
            done.output = m_subagentReports.take(*thread);
        done.exitCode = *kind == QLatin1String("completed") ? 0 : 1;
        m_channel.deliver(RuntimeEvent::itemCompleted(std::move(done)));
    }
}

void CodexAdapter::handleRequest(const RPCConnection::Request &request)
{
    static const QStringList handled{QStringLiteral("item/commandExecution/requestApproval"),
                                     QStringLiteral("item/fileChange/requestApproval"),
                                     QStringLiteral("item/permissions/requestApproval"),
                                     QStringLiteral("item/tool/requestUserInput"),
                                     QStringLiteral("mcpServer/elicitation/request")};
    if (!handled.contains(request.method)) {
        if (m_connection)
            m_connection->reject(request.id, QStringLiteral("Unsupported server request: ") + request.method);
        return;
    }
    bool decision = true;
    if (request.method == QLatin1String("item/tool/requestUserInput"))
        decision = false;
    else if (request.method == QLatin1String("mcpServer/elicitation/request"))
        decision = request.params[QStringLiteral("_meta")].isObject()
            && str(request.params[QStringLiteral("_meta")], QStringLiteral("codex_approval_kind")) == QStringLiteral("mcp_tool_call");
    if (m_channel.isOpen() && request.method.endsWith(QStringLiteral("/requestApproval"))) {
        const QString title = firstNonEmpty({str(request.params, QStringLiteral("command")), str(request.params, QStringLiteral("reason"))})
                                  .value_or(QStringLiteral("Use a tool"));
        m_channel.deliver(RuntimeEvent::approvalRequested(holdApproval(request, str(request.params, QStringLiteral("itemId")), title)));
        return;
    }
    answerApproval(request.id, request.method, request.params, decision && m_channel.isOpen());
}

void CodexAdapter::answerApproval(const JSONValue &id, const QString &method, const JSONValue &params, bool allowed)
{
    reply(id, approvalAnswer(method, params, allowed));
}

JSONValue::Object CodexAdapter::approvalAnswer(const QString &method, const JSONValue &params, bool allowed)
{
    JSONValue::Object result;
    if (method == QLatin1String("item/permissions/requestApproval")) {
        result.insert(QStringLiteral("permissions"), allowed ? params[QStringLiteral("permissions")] : JSONValue(JSONValue::Object{}));
        result.insert(QStringLiteral("scope"), QStringLiteral("session"));
    } else if (method == QLatin1String("mcpServer/elicitation/request")) {
        result.insert(QStringLiteral("action"), allowed ? QStringLiteral("accept") : QStringLiteral("cancel"));
        result.insert(QStringLiteral("content"), JSONValue());
        if (allowed) {
            const JSONValue persist = params[QStringLiteral("_meta")][QStringLiteral("persist")];
            bool session = persist.string() == QStringLiteral("session");
            if (const auto *list = persist.array())
                session = session || list->contains(JSONValue(QStringLiteral("session")));
            if (session) {
                JSONValue::Object meta;
                meta.insert(QStringLiteral("persist"), QStringLiteral("session"));
                result.insert(QStringLiteral("_meta"), meta);
            }
        }
    } else if (method == QLatin1String("item/tool/requestUserInput")) {
        result.insert(QStringLiteral("answers"), JSONValue::Object{});
    } else {
        result.insert(QStringLiteral("decision"), allowed ? QStringLiteral("acceptForSession") : QStringLiteral("decline"));
    }
    return result;
}

QString CodexAdapter::displayCommand(const QString &command)
{
    static const QRegularExpression shell(QStringLiteral("^\\S*\\b(zsh|bash|sh) -l?c "));
    const QRegularExpressionMatch match = shell.match(command);
    if (!match.hasMatch())
        return command;
    QString rest = command.mid(match.capturedEnd());
    if (rest.size() > 1 && rest.startsWith(QLatin1Char('\'')) && rest.endsWith(QLatin1Char('\''))) {
        rest = rest.mid(1, rest.size() - 2);
        rest.replace(QStringLiteral("'\\''"), QStringLiteral("'"));
    }
    return rest;
}

QString CodexAdapter::readableError(const QString &text)
{
    const auto parsed = JSONValue::parse(text.toUtf8());
    if (!parsed || !parsed->isObject())
        return text;
    if (auto inner = (*parsed)[QStringLiteral("error")][QStringLiteral("message")].string(); inner && (*parsed)[QStringLiteral("error")].isObject())
        return *inner;
    return str(*parsed, QStringLiteral("message")).value_or(text);
}

std::optional<RuntimeItem> CodexAdapter::runtimeItem(const JSONValue &item, bool isSubagent)
{
    const auto id = str(item, QStringLiteral("id"));
    const auto type = str(item, QStringLiteral("type"));
    if (!item.isObject() || !id || !type)
        return std::nullopt;
    using K = RuntimeItem::Kind;
    RuntimeItem result;
    result.id = *id;
    result.isSubagent = isSubagent;
    if (*type == QLatin1String("agentMessage")) {
        result.kind = K::message;
        result.text = str(item, QStringLiteral("text"));
    } else if (*type == QLatin1String("reasoning")) {
        result.kind = K::reasoning;
    } else if (*type == QLatin1String("commandExecution")) {
        result.kind = K::command;
        bool fromAction = false;
        if (const auto *actions = item[QStringLiteral("commandActions")].array(); actions && !actions->isEmpty()) {
            const JSONValue &action = actions->first();
            const auto actionType = str(action, QStringLiteral("type"));
            if (action.isObject() && actionType) {
                fromAction = true;
                if (*actionType == QLatin1String("read")) {
                    result.kind = K::read;
                    result.subject = firstNonEmpty({str(action, QStringLiteral("path")), str(action, QStringLiteral("name"))});
                } else if (*actionType == QLatin1String("listFiles")) {
                    result.kind = K::list;
                    result.subject = str(action, QStringLiteral("path"));
                } else if (*actionType == QLatin1String("search")) {
                    result.kind = K::search;
                    result.subject = str(action, QStringLiteral("query"));
                } else {
                    fromAction = false;
                }
            }
        }
        if (!fromAction) {
            if (auto command = str(item, QStringLiteral("command")))
                result.subject = displayCommand(*command);
        }
        result.output = str(item, QStringLiteral("aggregatedOutput"));
        if (auto code = item[QStringLiteral("exitCode")].number())
            result.exitCode = checkedInteger(*code);
    } else if (*type == QLatin1String("fileChange")) {
        result.kind = K::edit;
        QStringList paths;
        if (const auto *changes = item[QStringLiteral("changes")].array()) {
            for (const JSONValue &change : *changes) {
                if (auto path = str(change, QStringLiteral("path")); path && change.isObject())
                    paths << *path;
            }
        }
        if (paths.size() == 1)
            result.subject = paths.first();
        else if (paths.size() > 1)
            result.subject = QString::number(paths.size()) + QStringLiteral(" files");
    } else if (*type == QLatin1String("mcpToolCall")) {
        result.kind = K::tool;
        result.subject = toolTitle(str(item, QStringLiteral("tool")));
        result.server = str(item, QStringLiteral("server"));
    } else if (*type == QLatin1String("dynamicToolCall")) {
        result.kind = K::tool;
        result.subject = toolTitle(str(item, QStringLiteral("tool")));
    } else if (*type == QLatin1String("collabAgentToolCall")) {
        if (str(item, QStringLiteral("tool")) != QStringLiteral("wait"))
            return std::nullopt;
        result.kind = K::status;
        result.subject = QStringLiteral("Waiting for subagents");
    } else if (*type == QLatin1String("webSearch")) {
        result.kind = K::webSearch;
        const JSONValue action = item[QStringLiteral("action")];
        result.subject = firstNonEmpty({str(item, QStringLiteral("query")), str(action, QStringLiteral("query")), str(action, QStringLiteral("url"))});
    } else if (*type == QLatin1String("imageView")) {
        result.kind = K::read;
        result.subject = str(item, QStringLiteral("path"));
    } else if (*type == QLatin1String("imageGeneration")) {
        result.kind = K::image;
    } else {
        return std::nullopt;
    }
    return result;
}

} // namespace LocalRuntime
