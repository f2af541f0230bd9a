#include "localruntime/adapters/cursoradapter.h"

#include "runtime/runtimehelpers.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

// GCC 12 reports nested JSON literals (lists of maps of variants) as dangling or uninitialised at
// -O2; they are neither, and the warnings stay on elsewhere.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

Q_LOGGING_CATEGORY(lcCursor, "com.brenvik.Vostrel.Cursor")

namespace LocalRuntime {

using namespace AgentRuntime;

namespace {

constexpr int needsSignInCode = -32000;

std::optional<QString> str(const JSONValue &value, const QString &key)
{
    return value[key].string();
}

bool hasMembers(const JSONValue &value)
{
    return value.object() && !value.object()->isEmpty();
}

const QHash<QString, int> &effortRanks()
{
    static const QHash<QString, int> ranks{{QStringLiteral("none"), 0}, {QStringLiteral("minimal"), 1}, {QStringLiteral("low"), 2},
                                           {QStringLiteral("medium"), 3}, {QStringLiteral("high"), 4}, {QStringLiteral("xhigh"), 5},
                                           {QStringLiteral("extra-high"), 5}, {QStringLiteral("max"), 6}};
    return ranks;
}

JSONValue::Object outcome(JSONValue::Object inner)
{
    JSONValue::Object result;
    result.insert(QStringLiteral("outcome"), inner);
    return result;
}

// A stop reason other than the end of the turn is a turn that did not finish its work.
std::optional<RuntimeError> stopFailure(const JSONValue &result)
{
    const std::optional<QString> reason = str(result, QStringLiteral("stopReason"));
    if (!reason || *reason == QLatin1String("end_turn") || *reason == QLatin1String("cancelled"))
        return std::nullopt;
    QString text = QStringLiteral("Cursor stopped before it finished.");
    if (*reason == QLatin1String("max_tokens"))
        text = QStringLiteral("Cursor reached its output limit before it finished.");
    else if (*reason == QLatin1String("max_turn_requests"))
        text = QStringLiteral("Cursor reached its step limit before it finished.");
    else if (*reason == QLatin1String("refusal"))
        text = QStringLiteral("Cursor declined to continue.");
    return RuntimeError(RuntimeFailure::message(text));
}

} // namespace

CursorAdapter::CursorAdapter(RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host, QObject *parent)
    : RPCAdapter(settings, host, // copied, not moved: the child's arguments below read it too
                 Child{RuntimeHarness::cursor,
                       settings.asksBeforeActing ? QStringList{QStringLiteral("acp")}
                                                 : QStringList{QStringLiteral("--force"), QStringLiteral("acp")},
                       true, QStringLiteral("Cursor isn't running."), QStringLiteral("Cursor stopped unexpectedly.")},
                 parent),
      m_sessionId(std::move(sessionId))
{
}

CursorAdapter::~CursorAdapter() = default;

void CursorAdapter::completeEnvironment(Environment &environment) const
{
    environment.insert(QStringLiteral("NO_OPEN_BROWSER"), QStringLiteral("1"));
}

QCoro::Task<std::optional<RuntimeError>> CursorAdapter::greet(std::shared_ptr<RPCConnection>)
{
    QPointer<CursorAdapter> self(this);
    JSONValue::Object fs;
    fs.insert(QStringLiteral("readTextFile"), false);
    fs.insert(QStringLiteral("writeTextFile"), false);
    JSONValue::Object meta;
    meta.insert(QStringLiteral("parameterizedModelPicker"), true);
    JSONValue::Object capabilities;
    capabilities.insert(QStringLiteral("fs"), fs);
    capabilities.insert(QStringLiteral("terminal"), false);
    capabilities.insert(QStringLiteral("_meta"), meta);
    JSONValue::Object clientInfo;
    clientInfo.insert(QStringLiteral("name"), QStringLiteral("Vostrel"));
    clientInfo.insert(QStringLiteral("version"), runtimeAppVersion());
    JSONValue::Object params;
    params.insert(QStringLiteral("protocolVersion"), 1);
    params.insert(QStringLiteral("clientCapabilities"), capabilities);
    params.insert(QStringLiteral("clientInfo"), clientInfo);
    Answer initialized = co_await ask(QStringLiteral("initialize"), params, initializeTimeout);
    if (!self)
        co_return RuntimeError::cancelled();
    if (!initialized)
        co_return toRuntimeError(*initialized.failure);
    co_return std::nullopt;
}

void CursorAdapter::connectionDropped()
{
    m_isSessionLoaded = false;
}

JSONValue::Object CursorAdapter::sessionParameters() const
{
    JSONValue::Array servers;
    if (m_mcp) {
        JSONValue::Object header;
        header.insert(QStringLiteral("name"), QStringLiteral("Authorization"));
        header.insert(QStringLiteral("value"), QString(QStringLiteral("Bearer ") + m_mcp->token));
        JSONValue::Object server;
        server.insert(QStringLiteral("type"), QStringLiteral("http"));
        server.insert(QStringLiteral("name"), QStringLiteral("vostrel"));
        server.insert(QStringLiteral("url"), m_mcp->url);
        server.insert(QStringLiteral("headers"), JSONValue::Array{JSONValue(header)});
        servers.append(server);
    }
    if (m_settings.computerUse) {
        JSONValue::Array env;
        const auto variables = ComputerUse::serverEnvironment();
        for (auto it = variables.begin(); it != variables.end(); ++it) {
            JSONValue::Object variable;
            variable.insert(QStringLiteral("name"), it.key());
            variable.insert(QStringLiteral("value"), it.value());
            env.append(variable);
        }
        JSONValue::Object server;
        server.insert(QStringLiteral("name"), ComputerUse::serverName());
        server.insert(QStringLiteral("command"), m_settings.computerUse->executable.toLocalFile());
        server.insert(QStringLiteral("args"), JSONValue::Array{JSONValue(QStringLiteral("mcp"))});
        server.insert(QStringLiteral("env"), env);
        servers.append(server);
    }
    JSONValue::Object params;
    params.insert(QStringLiteral("cwd"), m_workspace);
    params.insert(QStringLiteral("mcpServers"), servers);
    return params;
}

void CursorAdapter::takeConfigOptions(const JSONValue &result)
{
    if (const auto *options = result[QStringLiteral("configOptions")].array(); options && result.isObject())
        m_configOptions = *options;
}

QCoro::Task<CursorAdapter::Result> CursorAdapter::openSession()
{
    QPointer<CursorAdapter> self(this);
    if (m_isSessionLoaded)
        co_return Result{};
    JSONValue::Object params = sessionParameters();
    if (m_sessionId) {
        params.insert(QStringLiteral("sessionId"), *m_sessionId);
        m_isReplaying = true;
        Answer loaded = co_await ask(QStringLiteral("session/load"), params);
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
        m_isReplaying = false;
        if (loaded) {
            m_configOptions.clear();
            takeConfigOptions(loaded.value);
            m_isSessionLoaded = true;
            co_return Result{};
        }
        const Failure &failure = *loaded.failure;
        if (failure.kind != Failure::Kind::rpc || failure.code == needsSignInCode || failure.code == RPCConnection::closedCode)
            co_return std::unexpected(toRuntimeError(failure));
        qCCritical(lcCursor, "Couldn't resume session %s: error %d", qPrintable(*m_sessionId), failure.code);
        params.remove(QStringLiteral("sessionId"));
    }
    Answer created = co_await ask(QStringLiteral("session/new"), params);
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (!created)
        co_return std::unexpected(toRuntimeError(*created.failure));
    const std::optional<QString> id = str(created.value, QStringLiteral("sessionId"));
    if (!id)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Cursor couldn't start a conversation."))));
    m_sessionId = id;
    m_configOptions.clear();
    takeConfigOptions(created.value);
    m_isSessionLoaded = true;
    m_isNewSession = true;
    co_return Result{};
}

std::optional<QString> CursorAdapter::currentValue(const QString &id) const
{
    for (const JSONValue &option : m_configOptions) {
        if (str(option, QStringLiteral("id")) == id)
            return str(option, QStringLiteral("currentValue"));
    }
    return std::nullopt;
}

QCoro::Task<CursorAdapter::Answer> CursorAdapter::setConfigOption(QString id, QString value)
{
    QPointer<CursorAdapter> self(this);
    if (!m_sessionId)
        co_return Answer{};
    JSONValue::Object params;
    params.insert(QStringLiteral("sessionId"), *m_sessionId);
    params.insert(QStringLiteral("configId"), id);
    params.insert(QStringLiteral("value"), value);
    Answer answer = co_await ask(QStringLiteral("session/set_config_option"), params);
    if (self && answer)
        takeConfigOptions(answer.value);
    co_return answer;
}

std::optional<QString> CursorAdapter::chooseEffort(const QStringList &offered, RuntimeEffort wanted)
{
    const int wantedRank = effortRanks().value(rawValue(wanted));
    std::optional<QString> below;
    int belowRank = -1;
    std::optional<QString> lowest;
    int lowestRank = 1000;
    for (const QString &value : offered) {
        if (!effortRanks().contains(value))
            continue;
        const int rank = effortRanks().value(value);
        if (rank <= wantedRank && rank > belowRank) {
            below = value;
            belowRank = rank;
        }
        if (rank < lowestRank) {
            lowest = value;
            lowestRank = rank;
        }
    }
    return below ? below : lowest;
}

QCoro::Task<CursorAdapter::Result> CursorAdapter::applyTurnOptions(RuntimeTurn turn)
{
    QPointer<CursorAdapter> self(this);
    const QString model = turn.model == QLatin1String("auto") ? QStringLiteral("default") : turn.model;
    if (currentValue(QStringLiteral("model")) != model) {
        Answer switched = co_await setConfigOption(QStringLiteral("model"), model);
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
        if (!switched) {
            const Failure &failure = *switched.failure;
            if (failure.kind != Failure::Kind::rpc || failure.code == RPCConnection::closedCode)
                co_return std::unexpected(toRuntimeError(failure));
            qCCritical(lcCursor, "Couldn't switch to %s: error %d", qPrintable(turn.model), failure.code);
        }
    }
    static const QStringList effortIds{QStringLiteral("effort"), QStringLiteral("reasoning"), QStringLiteral("reasoning_effort")};
    for (const JSONValue &option : m_configOptions) {
        const std::optional<QString> id = str(option, QStringLiteral("id"));
        if (!id || !effortIds.contains(*id))
            continue;
        QStringList offered;
        if (const auto *values = option[QStringLiteral("options")].array()) {
            for (const JSONValue &value : *values) {
                if (auto text = str(value, QStringLiteral("value")); text && value.isObject())
                    offered << *text;
            }
        }
        const std::optional<QString> choice = chooseEffort(offered, turn.effort);
        if (choice && str(option, QStringLiteral("currentValue")) != choice) {
            const QString effortId = *id;
            co_await setConfigOption(effortId, *choice);
            if (!self)
                co_return std::unexpected(RuntimeError::cancelled());
        }
        break;
    }
    const bool hasFast = std::any_of(m_configOptions.begin(), m_configOptions.end(), [](const JSONValue &option) {
        return str(option, QStringLiteral("id")) == QStringLiteral("fast");
    });
    const QString fast = turn.isFast ? QStringLiteral("true") : QStringLiteral("false");
    if (hasFast && currentValue(QStringLiteral("fast")) != fast)
        co_await setConfigOption(QStringLiteral("fast"), fast);
    co_return Result{};
}

QCoro::Task<CursorAdapter::Result> CursorAdapter::prepareAll(RuntimeTurn turn)
{
    QPointer<CursorAdapter> self(this);
    if (auto launched = co_await launch(); !launched)
        co_return launched;
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (auto opened = co_await openSession(); !opened)
        co_return opened;
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    co_return co_await applyTurnOptions(turn);
}

QCoro::Task<std::expected<void, RuntimeError>> CursorAdapter::prepare(RuntimeTurn turn)
{
    co_return co_await prepareAll(std::move(turn));
}

RuntimeEventStream CursorAdapter::send(RuntimeTurn turn)
{
    RuntimeEventStream stream = m_channel.open();
    m_isInterrupting = false;
    m_toolCalls.clear();
    ++m_textSegment;
    runTurn(std::move(turn));
    return stream;
}

QCoro::Task<void> CursorAdapter::runTurn(RuntimeTurn turn)
{
    QPointer<CursorAdapter> self(this);
    const auto failed = [](const RuntimeError &error) -> RuntimeError {
        if (error.kind() == RuntimeError::Kind::external && error.domain() == QLatin1String("rpc") && error.code() == needsSignInCode)
            return RuntimeFailure::needsSetup(RuntimeHarness::cursor);
        return error;
    };
    auto prepared = co_await prepareAll(turn);
    if (!self)
        co_return;
    if (!prepared) {
        endStream(failed(prepared.error()));
        co_return;
    }
    if (m_isInterrupting || !m_connection || !m_sessionId) {
        endStream(std::nullopt);
        co_return;
    }
    if (m_isNewSession)
        m_channel.deliver(RuntimeEvent::sessionStarted(*m_sessionId));
    const QString text = turn.promptText(m_isNewSession);
    m_isNewSession = false;
    JSONValue::Object block;
    block.insert(QStringLiteral("type"), QStringLiteral("text"));
    block.insert(QStringLiteral("text"), text);
    JSONValue::Object params;
    params.insert(QStringLiteral("sessionId"), *m_sessionId);
    params.insert(QStringLiteral("prompt"), JSONValue::Array{JSONValue(block)});
    Answer answered = co_await ask(QStringLiteral("session/prompt"), params);
    if (!self)
        co_return;
    if (!answered) {
        endStream(failed(toRuntimeError(*answered.failure)));
        co_return;
    }
    endStream(m_isInterrupting ? std::nullopt : stopFailure(answered.value));
}

QCoro::Task<void> CursorAdapter::interrupt()
{
    QPointer<CursorAdapter> self(this);
    if (!m_channel.isOpen())
        co_return;
    m_isInterrupting = true;
    if (m_connection && m_sessionId) {
        JSONValue::Object params;
        params.insert(QStringLiteral("sessionId"), *m_sessionId);
        m_connection->notify(QStringLiteral("session/cancel"), params);
    }
    co_await awaitInterruption();
}

void CursorAdapter::handleNotification(const QString &method, const JSONValue &params)
{
    if (method != QLatin1String("session/update") || m_isReplaying)
        return;
    const std::optional<QString> session = params.isObject() ? str(params, QStringLiteral("sessionId")) : std::nullopt;
    if (session != m_sessionId)
        return;
    const JSONValue update = params[QStringLiteral("update")];
    const std::optional<QString> kind = str(update, QStringLiteral("sessionUpdate"));
    if (!kind)
        return;
    if (*kind == QLatin1String("agent_message_chunk") || *kind == QLatin1String("agent_thought_chunk")) {
        const JSONValue content = update[QStringLiteral("content")];
        const std::optional<QString> text = str(content, QStringLiteral("text"));
        if (!content.isObject() || !text)
            return;
        const bool message = *kind == QLatin1String("agent_message_chunk");
        m_channel.deliver(RuntimeEvent::contentDelta((message ? QStringLiteral("message-") : QStringLiteral("thought-")) + QString::number(m_textSegment),
                                                     message ? RuntimeEvent::Stream::assistantText : RuntimeEvent::Stream::reasoning, *text));
        return;
    }
    if (*kind != QLatin1String("tool_call") && *kind != QLatin1String("tool_call_update"))
        return;
    const std::optional<QString> id = str(update, QStringLiteral("toolCallId"));
    if (!id)
        return;
    if (*kind == QLatin1String("tool_call"))
        ++m_textSegment;
    JSONValue::Object merged = m_toolCalls.value(*id);
    for (auto it = update.object()->begin(); it != update.object()->end(); ++it)
        merged.insert(it.key(), it.value());
    m_toolCalls.insert(*id, merged);
    const std::optional<QString> status = str(update, QStringLiteral("status"));
    if (status == QStringLiteral("completed") || status == QStringLiteral("failed")) {
        m_toolCalls.remove(*id);
        m_channel.deliver(RuntimeEvent::itemCompleted(toolItem(merged)));
        return;
    }
    if (!update.contains(QStringLiteral("rawInput")) && !update.contains(QStringLiteral("title")))
        return;
    const JSONValue whole(merged);
    if (str(whole, QStringLiteral("kind")) == QStringLiteral("other") && !hasMembers(whole[QStringLiteral("rawInput")]))
        return;
    m_channel.deliver(RuntimeEvent::itemStarted(toolItem(merged)));
}

RuntimeItem CursorAdapter::toolItem(const JSONValue::Object &callObject)
{
    const JSONValue call(callObject);
    using K = RuntimeItem::Kind;
    RuntimeItem item;
    item.id = str(call, QStringLiteral("toolCallId")).value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    item.kind = K::tool;
    const JSONValue input = call[QStringLiteral("rawInput")];
    const JSONValue output = call[QStringLiteral("rawOutput")];
    std::optional<QString> path = str(input, QStringLiteral("path"));
    if (!path) {
        if (const auto *locations = call[QStringLiteral("locations")].array(); locations && !locations->isEmpty())
            path = str(locations->first(), QStringLiteral("path"));
    }
    if (hasMembers(input)) {
        if (const auto name = str(input, QStringLiteral("_toolName"))) {
            if (*name == QLatin1String("task")) {
                item.kind = K::subagent;
                item.subject = str(input, QStringLiteral("description"));
                QStringList texts;
                if (const auto *content = call[QStringLiteral("content")].array()) {
                    for (const JSONValue &part : *content) {
                        if (auto text = str(part[QStringLiteral("content")], QStringLiteral("text")))
                            texts << *text;
                    }
                }
                item.output = texts.join(QLatin1Char('\n'));
                const auto status = str(call, QStringLiteral("status"));
                if (status == QStringLiteral("completed"))
                    item.exitCode = 0;
                else if (status == QStringLiteral("failed"))
                    item.exitCode = 1;
                return item;
            }
            if (*name == QLatin1String("updateTodos") || *name == QLatin1String("createPlan")) {
                item.kind = K::plan;
                return item;
            }
            if (*name == QLatin1String("generateImage")) {
                item.kind = K::image;
                return item;
            }
        }
        if (const auto tool = str(input, QStringLiteral("toolName"))) {
            item.subject = toolTitle(*tool);
            item.server = str(input, QStringLiteral("providerIdentifier"));
            return item;
        }
    }
    const QString kind = str(call, QStringLiteral("kind")).value_or(QString());
    if (kind == QLatin1String("execute")) {
        item.kind = K::command;
        item.subject = str(input, QStringLiteral("command"));
        QStringList parts;
        for (const char *stream : {"stdout", "stderr"}) {
            if (auto text = str(output, QString::fromLatin1(stream)); text && !text->isEmpty())
                parts << *text;
        }
        item.output = parts.join(QLatin1Char('\n'));
        if (auto code = output[QStringLiteral("exitCode")].number())
            item.exitCode = checkedInteger(*code);
    } else if (kind == QLatin1String("read")) {
        item.kind = K::read;
        item.subject = path;
    } else if (kind == QLatin1String("edit") || kind == QLatin1String("delete") || kind == QLatin1String("move")) {
        item.kind = K::edit;
        item.subject = path;
    } else if (kind == QLatin1String("fetch")) {
        item.kind = K::webFetch;
        item.subject = str(input, QStringLiteral("url"));
    } else if (kind == QLatin1String("search")) {
        const auto term = str(input, QStringLiteral("searchTerm"));
        item.kind = term ? K::webSearch : K::search;
        item.subject = term ? term : str(input, QStringLiteral("pattern"));
    } else {
        item.subject = str(call, QStringLiteral("title"));
    }
    return item;
}

void CursorAdapter::handleRequest(const RPCConnection::Request &request)
{
    const QString &method = request.method;
    if (method == QLatin1String("session/request_permission")) {
        const JSONValue call = request.params[QStringLiteral("toolCall")];
        static const QStringList asked{QStringLiteral("execute"), QStringLiteral("edit"), QStringLiteral("delete"), QStringLiteral("move")};
        const std::optional<QString> kind = str(call, QStringLiteral("kind"));
        if (m_channel.isOpen() && hasMembers(call) && kind && asked.contains(*kind)) {
            m_channel.deliver(RuntimeEvent::approvalRequested(
                holdApproval(request, str(call, QStringLiteral("toolCallId")),
                             str(call, QStringLiteral("title")).value_or(QStringLiteral("Use a tool")))));
            return;
        }
        reply(request.id, permissionResult(method, request.params, m_channel.isOpen()));
    } else if (method == QLatin1String("cursor/ask_question")) {
        reply(request.id, permissionResult(method, request.params, false));
    } else if (method == QLatin1String("cursor/create_plan")) {
        JSONValue::Object accepted;
        accepted.insert(QStringLiteral("outcome"), QStringLiteral("accepted"));
        reply(request.id, outcome(accepted));
    } else if (method == QLatin1String("cursor/update_todos") || method == QLatin1String("cursor/task")
               || method == QLatin1String("cursor/generate_image")) {
        reply(request.id, {});
    } else if (m_connection) {
        m_connection->reject(request.id, QStringLiteral("Method not found: ") + method);
    }
}

void CursorAdapter::answerApproval(const JSONValue &id, const QString &method, const JSONValue &params, bool allowed)
{
    reply(id, permissionResult(method, params, allowed));
}

JSONValue::Object CursorAdapter::permissionResult(const QString &method, const JSONValue &params, bool allow)
{
    if (method != QLatin1String("session/request_permission")) {
        JSONValue::Object skipped;
        skipped.insert(QStringLiteral("outcome"), QStringLiteral("skipped"));
        skipped.insert(QStringLiteral("reason"), QStringLiteral("The user will answer in the chat."));
        return outcome(skipped);
    }
    const JSONValue::Array options = params[QStringLiteral("options")].array() ? *params[QStringLiteral("options")].array() : JSONValue::Array{};
    const QStringList choices = allow ? QStringList{QStringLiteral("allow_once"), QStringLiteral("allow_always")}
                                      : QStringList{QStringLiteral("reject_once"), QStringLiteral("reject_always")};
    for (const QString &choice : choices) {
        for (const JSONValue &option : options) {
            if (str(option, QStringLiteral("kind")) != choice)
                continue;
            if (const auto id = str(option, QStringLiteral("optionId"))) {
                JSONValue::Object selected;
                selected.insert(QStringLiteral("outcome"), QStringLiteral("selected"));
                selected.insert(QStringLiteral("optionId"), *id);
                return outcome(selected);
            }
            JSONValue::Object cancelled;
            cancelled.insert(QStringLiteral("outcome"), QStringLiteral("cancelled"));
            return outcome(cancelled);
        }
    }
    JSONValue::Object cancelled;
    cancelled.insert(QStringLiteral("outcome"), QStringLiteral("cancelled"));
    return outcome(cancelled);
}

} // namespace LocalRuntime
