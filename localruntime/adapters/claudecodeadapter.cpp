#include "localruntime/adapters/claudecodeadapter.h"

#include "localruntime/adapters/workingfolder.h"
#include "localruntime/streamprocess.h"

#include "platform/clock.h"

#include "runtime/runtimehelpers.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

// GCC 12 reports nested JSON literals (lists of maps of variants) as dangling or uninitialised at
// -O2; they are neither, and the warnings stay on elsewhere.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

Q_LOGGING_CATEGORY(lcClaudeCode, "com.brenvik.Vostrel.ClaudeCode")

namespace LocalRuntime {

using namespace AgentRuntime;

namespace {

const QString notRunning = QStringLiteral("Claude Code isn't running.");
const QString stoppedUnexpectedly = QStringLiteral("Claude Code stopped unexpectedly.");

QString newLowerUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// What a log line may say about a failure: never the child's own words (its stderr may carry
// paths, prompts or tokens), only where the failure came from.
QString loggable(const RuntimeError &error)
{
    switch (error.kind()) {
    case RuntimeError::Kind::cancelled: return QStringLiteral("cancelled");
    case RuntimeError::Kind::external: return error.domain() + QLatin1Char(' ') + QString::number(error.code());
    case RuntimeError::Kind::failure: break;
    }
    return QStringLiteral("failure of %1 characters").arg(error.description().size());
}

std::optional<QString> str(const JSONValue &value, const QString &key)
{
    return value[key].string();
}

// An index from the child: finite, rounded, within 64 bits; otherwise unusable.
std::optional<qint64> index(const JSONValue &value, const QString &key)
{
    const auto number = value[key].number();
    if (!number)
        return std::nullopt;
    return checkedInteger(*number);
}

RuntimeItem toolUseItem(const QString &id, const QString &name, const JSONValue &input, bool isSubagent)
{
    const QStringList pieces = name.split(QStringLiteral("__"));
    const QString shortName = pieces.last();
    RuntimeItem item;
    item.id = id;
    item.isSubagent = isSubagent;
    if (pieces.size() >= 3 && pieces.first() == QLatin1String("mcp"))
        item.server = pieces.at(1);
    using K = RuntimeItem::Kind;
    auto field = [&](const char *key) { return input[QString::fromLatin1(key)].string(); };
    auto either = [&](const char *a, const char *b) { auto v = field(a); return v ? v : field(b); };
    static const QSet<QString> plans{QStringLiteral("TodoWrite"), QStringLiteral("TaskCreate"), QStringLiteral("TaskUpdate"),
                                     QStringLiteral("TaskList"), QStringLiteral("TaskGet")};
    static const QSet<QString> edits{QStringLiteral("Write"), QStringLiteral("Edit"), QStringLiteral("MultiEdit"),
                                     QStringLiteral("NotebookEdit")};
    if (shortName == QLatin1String("Bash") || shortName == QLatin1String("BashOutput")) {
        item.kind = K::command;
        item.subject = field("command");
    } else if (shortName == QLatin1String("Read")) {
        item.kind = K::read;
        item.subject = either("file_path", "notebook_path");
    } else if (shortName == QLatin1String("Glob") || shortName == QLatin1String("Grep")) {
        item.kind = K::search;
        item.subject = field("pattern");
    } else if (edits.contains(shortName)) {
        item.kind = K::edit;
        item.subject = either("file_path", "notebook_path");
    } else if (shortName == QLatin1String("WebSearch")) {
        item.kind = K::webSearch;
        item.subject = field("query");
    } else if (shortName == QLatin1String("WebFetch")) {
        item.kind = K::webFetch;
        item.subject = field("url");
    } else if (shortName == QLatin1String("Task") || shortName == QLatin1String("Agent")) {
        item.kind = K::subagent;
        item.subject = field("description");
    } else if (plans.contains(shortName)) {
        item.kind = K::plan;
    } else {
        item.kind = K::tool;
        item.subject = toolTitle(shortName);
    }
    return item;
}

RuntimeItem toolResultItem(const QString &toolUseId, const JSONValue &block)
{
    QString output;
    const JSONValue content = block[QStringLiteral("content")];
    if (auto text = content.string()) {
        output = *text;
    } else if (const auto *parts = content.array()) {
        QStringList texts;
        for (const JSONValue &part : *parts) {
            if (auto text = part[QStringLiteral("text")].string(); text && part.isObject())
                texts << *text;
        }
        output = texts.join(QLatin1Char('\n'));
    }
    const bool isError = block[QStringLiteral("is_error")].boolean().value_or(false);
    std::optional<qint64> exitCode;
    static const QRegularExpression exitLine(QStringLiteral("^Exit code (\\d+)\\n?"));
    const QRegularExpressionMatch match = exitLine.match(output);
    if (match.hasMatch()) {
        bool ok = false;
        const qint64 code = match.captured(1).toLongLong(&ok);
        if (ok)
            exitCode = code;
        output.remove(match.capturedStart(), match.capturedLength());
    } else {
        exitCode = isError ? 1 : 0;
    }
    const QString marker = QStringLiteral("The report follows:\n");
    if (output.startsWith(QStringLiteral("[Subagent hand-back]")) && output.contains(marker)) {
        const QStringList lines = output.mid(output.indexOf(marker) + marker.size()).split(QLatin1Char('\n'));
        QStringList kept;
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("agentId: ")) || line.startsWith(QStringLiteral("<usage>")))
                break;
            kept << (line.startsWith(QStringLiteral("  ")) ? line.mid(2) : line);
        }
        output = kept.join(QLatin1Char('\n'));
    }
    RuntimeItem item;
    item.id = toolUseId;
    item.kind = RuntimeItem::Kind::tool;
    item.output = output;
    item.exitCode = exitCode;
    return item;
}

} // namespace

ClaudeCodeAdapter::ClaudeCodeAdapter(RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host, QObject *parent)
    : SteeringAdapter(parent),
      m_settings(std::move(settings)),
      m_host(host),
      m_workspace(host.agentDirectory(m_settings.agentId).value_or(QString())),
      m_sessionId(std::move(sessionId)),
      m_isResumable(m_sessionId.has_value())
{
}

ClaudeCodeAdapter::~ClaudeCodeAdapter() = default;

QCoro::Task<std::expected<void, RuntimeError>> ClaudeCodeAdapter::prepare(RuntimeTurn turn)
{
    co_return co_await applyLaunch(turn.model, turn.effort, turn.isFast);
}

QCoro::Task<ClaudeCodeAdapter::Result> ClaudeCodeAdapter::applyLaunch(QString model, RuntimeEffort effort, bool isFast)
{
    QPointer<ClaudeCodeAdapter> self(this);
    const Launch wanted{model, effort, isFast};
    if (m_process && m_process->isRunning()) {
        if (m_launch == wanted)
            co_return Result{};
        const std::optional<Launch> current = m_launch;
        const std::shared_ptr<StreamProcess> child = m_process;
        std::optional<RuntimeError> failure;
        if (!current || current->model != model) {
            // Built outside the co_await: g++ 12 miscompiles initializer lists inside one.
            JSONValue::Object request;
            request.insert(QStringLiteral("subtype"), QStringLiteral("set_model"));
            request.insert(QStringLiteral("model"), model);
            auto answer = co_await controlRequest(request, settingsTimeout);
            if (!self)
                co_return std::unexpected(RuntimeError::cancelled());
            if (!answer)
                failure = toRuntimeError(answer.error());
        }
        if (!failure) {
            JSONValue::Object flags;
            if (!current || current->effort != effort)
                flags.insert(QStringLiteral("effortLevel"), rawValue(effort));
            if (!current || current->isFast != isFast)
                flags.insert(QStringLiteral("fastMode"), isFast);
            if (!flags.isEmpty()) {
                JSONValue::Object request;
                request.insert(QStringLiteral("subtype"), QStringLiteral("apply_flag_settings"));
                request.insert(QStringLiteral("settings"), flags);
                auto answer = co_await controlRequest(request, settingsTimeout);
                if (!self)
                    co_return std::unexpected(RuntimeError::cancelled());
                if (!answer)
                    failure = toRuntimeError(answer.error());
            }
        }
        if (!failure) {
            m_launch = wanted;
            co_return Result{};
        }
        qCCritical(lcClaudeCode, "Couldn't change settings in place: %s", qPrintable(loggable(*failure)));
        if (m_process == child)
            m_process.reset();
        co_await stopChild(child);
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
    } else if (m_process) {
        const std::shared_ptr<StreamProcess> child = std::exchange(m_process, nullptr);
        co_await stopChild(child);
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
    }
    if (m_isResumable) {
        auto resumed = co_await startChild(model, effort, isFast, true);
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
        if (resumed) {
            m_isNewSession = false;
            co_return Result{};
        }
        qCCritical(lcClaudeCode, "Couldn't resume session %s: %s", qPrintable(m_sessionId.value_or(QString())),
                   qPrintable(loggable(resumed.error())));
        m_isResumable = false;
    }
    auto started = co_await startChild(model, effort, isFast, false);
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (!started)
        co_return started;
    m_isNewSession = true;
    co_return Result{};
}

QCoro::Task<ClaudeCodeAdapter::Result> ClaudeCodeAdapter::startChild(QString model, RuntimeEffort effort, bool isFast, bool resume)
{
    QPointer<ClaudeCodeAdapter> self(this);
    const std::optional<QString> executable = m_host.executablePath(RuntimeHarness::claudeCode);
    if (!executable)
        co_return std::unexpected(RuntimeError(RuntimeFailure::needsSetup(RuntimeHarness::claudeCode)));
    if (m_workspace.isEmpty())
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(invalidAgentFolderText())));
    const QString sessionId = resume && m_sessionId ? *m_sessionId : newLowerUuid();

    std::optional<AdapterEndpoint> endpoint;
    if (m_host.endpoint)
        endpoint = co_await m_host.endpoint(m_settings.agentId);
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    m_mcp = endpoint;
    if (auto prepared = prepareAgentFolder(m_workspace, endpoint, m_settings.systemPrompt, m_settings.skills); !prepared)
        co_return std::unexpected(toRuntimeError(prepared.error()));

    QStringList arguments{QStringLiteral("--print"),
                          QStringLiteral("--input-format"), QStringLiteral("stream-json"),
                          QStringLiteral("--output-format"), QStringLiteral("stream-json"),
                          QStringLiteral("--verbose"),
                          QStringLiteral("--include-partial-messages"),
                          QStringLiteral("--permission-mode"),
                          m_settings.asksBeforeActing ? QStringLiteral("default") : QStringLiteral("bypassPermissions"),
                          QStringLiteral("--model"), model,
                          QStringLiteral("--effort"), rawValue(effort),
                          QStringLiteral("--disallowedTools"), QStringLiteral("mcp__claude_ai_Vostrel*")};
    if (m_settings.asksBeforeActing)
        arguments << QStringLiteral("--permission-prompt-tool") << QStringLiteral("stdio");
    if (isFast)
        arguments << QStringLiteral("--settings") << QStringLiteral("{\"fastMode\":true}");
    if (endpoint) {
        QStringList allowed{QStringLiteral("mcp__vostrel")};
        if (m_settings.computerUse)
            allowed << QStringLiteral("mcp__") + ComputerUse::serverName();
        arguments << QStringLiteral("--mcp-config") << QString::fromUtf8(mcpConfigurationJSON(endpoint->url, m_settings.computerUse))
                  << QStringLiteral("--allowedTools") << allowed.join(QLatin1Char(','));
    }
    if (m_settings.projectFolder)
        arguments << QStringLiteral("--add-dir") << m_settings.projectFolder->toLocalFile();
    arguments << (resume ? QStringLiteral("--resume") : QStringLiteral("--session-id")) << sessionId;

    Environment environment = m_host.cli.environment();
    environment.insert(QStringLiteral("CLAUDE_CODE_DISABLE_BACKGROUND_TASKS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("CLAUDE_CODE_AUTO_COMPACT_WINDOW"), QStringLiteral("200000"));
    if (endpoint)
        environment.insert(QStringLiteral("VOSTREL_MCP_TOKEN"), endpoint->token);

    auto child = std::make_shared<StreamProcess>(*executable, arguments, environment, m_workspace, *m_host.reaper);
    if (auto started = child->start(); !started)
        co_return std::unexpected(toRuntimeError(started.error()));
    m_process = child;
    m_launch = Launch{model, effort, isFast};
    m_sessionId = sessionId;
    readMessages(child);

    JSONValue::Object initialize;
    initialize.insert(QStringLiteral("subtype"), QStringLiteral("initialize"));
    auto initialized = co_await controlRequest(initialize, initializeTimeout);
    if (initialized)
        co_return Result{};
    if (self && m_process == child) {
        m_process.reset();
        m_launch.reset();
    }
    co_await stopChild(child);
    const std::optional<QString> diagnostic = child->diagnostic();
    co_return std::unexpected(RuntimeError(RuntimeFailure::message(
        diagnostic ? *diagnostic : toRuntimeError(initialized.error()).description())));
}

QCoro::Task<void> ClaudeCodeAdapter::stopChild(std::shared_ptr<StreamProcess> child)
{
    if (child)
        co_await child->stop();
}

RuntimeEventStream ClaudeCodeAdapter::send(RuntimeTurn turn)
{
    RuntimeEventStream stream = m_channel.open();
    m_isInterrupting = false;
    m_pendingMessages.clear();
    m_turnFailure.reset();
    m_hasShownError = false;
    runTurn(std::move(turn));
    return stream;
}

QCoro::Task<void> ClaudeCodeAdapter::runTurn(RuntimeTurn turn)
{
    QPointer<ClaudeCodeAdapter> self(this);
    auto launched = co_await applyLaunch(turn.model, turn.effort, turn.isFast);
    if (!self)
        co_return;
    if (!launched) {
        endStream(launched.error());
        co_return;
    }
    if (m_isInterrupting) {
        endStream(std::nullopt);
        co_return;
    }
    if (auto written = writeUserMessage(turn.promptText(m_isNewSession)); !written) {
        endStream(written.error());
        co_return;
    }
    m_isNewSession = false;
}

QCoro::Task<std::expected<void, RuntimeError>> ClaudeCodeAdapter::steer(QString text)
{
    if (!m_channel.isOpen())
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Claude Code has no running turn to steer."))));
    co_return writeUserMessage(text);
}

QCoro::Task<void> ClaudeCodeAdapter::interrupt()
{
    QPointer<ClaudeCodeAdapter> self(this);
    if (!m_channel.isOpen())
        co_return;
    m_isInterrupting = true;
    JSONValue::Object request;
    request.insert(QStringLiteral("subtype"), QStringLiteral("interrupt"));
    co_await controlRequest(request, interruptTimeout);
    if (!self)
        co_return;
    const bool finished = co_await m_channel.waitUntilFinished(interruptGrace);
    if (!self || finished)
        co_return;
    co_await shutdown();
}

QCoro::Task<void> ClaudeCodeAdapter::shutdown()
{
    QPointer<ClaudeCodeAdapter> self(this);
    const std::shared_ptr<StreamProcess> child = std::exchange(m_process, nullptr);
    m_launch.reset();
    failAllControls(Failure::cancelled());
    // The stream ends before the child is waited for: a child that ignores SIGTERM takes seconds.
    endStream(std::nullopt);
    co_await stopChild(child);
    if (self)
        endStream(std::nullopt);
}

QCoro::Task<void> ClaudeCodeAdapter::readMessages(std::shared_ptr<StreamProcess> child)
{
    QPointer<ClaudeCodeAdapter> self(this);
    AsyncQueue<JSONValue> messages = child->messages();
    for (;;) {
        std::optional<JSONValue> message = co_await messages.next();
        if (!message)
            break;
        if (self)
            self->handleMessage(*message);
    }
    if (!self || m_process != child)
        co_return;
    m_process.reset();
    m_launch.reset();
    const QString text = child->diagnostic().value_or(stoppedUnexpectedly);
    failAllControls(Failure::message(text));
    if (!m_pendingMessages.isEmpty())
        endStream(RuntimeError(RuntimeFailure::message(text)));
    // A stopped child no longer runs, but a child that closed its output may: end it.
    co_await stopChild(child);
}

std::expected<void, Failure> ClaudeCodeAdapter::writeLine(const JSONValue::Object &line)
{
    if (!m_process)
        return std::unexpected(Failure::message(notRunning));
    return m_process->writeLine(line);
}

ClaudeCodeAdapter::Result ClaudeCodeAdapter::writeUserMessage(const QString &text)
{
    if (!m_process)
        return std::unexpected(RuntimeError(RuntimeFailure::message(notRunning)));
    const QString id = newLowerUuid();
    m_pendingMessages.insert(id);
    const JSONValue::Object line{
        {QStringLiteral("type"), QStringLiteral("user")},
        {QStringLiteral("message"),
         JSONValue::Object{{QStringLiteral("role"), QStringLiteral("user")},
                           {QStringLiteral("content"),
                            JSONValue::Array{JSONValue::Object{{QStringLiteral("type"), QStringLiteral("text")},
                                                               {QStringLiteral("text"), text}}}}}},
        {QStringLiteral("parent_tool_use_id"), JSONValue()},
        {QStringLiteral("session_id"), QString()},
        {QStringLiteral("uuid"), id}};
    if (auto written = writeLine(line); !written)
        return std::unexpected(toRuntimeError(written.error()));
    return {};
}

QCoro::Task<ClaudeCodeAdapter::ControlAnswer> ClaudeCodeAdapter::controlRequest(JSONValue::Object request, std::chrono::milliseconds timeout)
{
    if (!m_process)
        co_return ControlAnswer{Failure::message(notRunning), {}};
    const QString id = QStringLiteral("vostrel-") + QString::number(++m_nextRequestId);
    const JSONValue::Object line{{QStringLiteral("type"), QStringLiteral("control_request")},
                                 {QStringLiteral("request_id"), id},
                                 {QStringLiteral("request"), request}};
    auto wait = std::make_shared<ControlWait>();
    m_replies.insert(id, wait);
    // The time-out is never cancelled: after the answer it finds nothing left to fail.
    Platform::Clock::current().schedule(timeout, this, [this, id]() {
        resolveControl(id, ControlAnswer{Failure::message(QStringLiteral("The agent took too long to answer.")), {}});
    });
    if (auto written = writeLine(line); !written)
        resolveControl(id, ControlAnswer{written.error(), {}});
    // Named, not a temporary: g++ 12 destroys a temporary awaiter of a co_await twice.
    ControlWaitRef awaiter{wait};
    ControlAnswer answer = co_await awaiter;
    co_return answer;
}

void ClaudeCodeAdapter::resolveControl(const QString &id, ControlAnswer answer)
{
    const std::shared_ptr<ControlWait> wait = m_replies.take(id);
    if (!wait)
        return;
    wait->answer = std::move(answer);
    if (const std::coroutine_handle<> handle = std::exchange(wait->handle, {}))
        QMetaObject::invokeMethod(this, [handle]() { handle.resume(); }, Qt::QueuedConnection);
}

void ClaudeCodeAdapter::failAllControls(const Failure &failure)
{
    const QStringList ids = m_replies.keys();
    for (const QString &id : ids)
        resolveControl(id, ControlAnswer{failure, {}});
}

void ClaudeCodeAdapter::handleMessage(const JSONValue &value)
{
    const std::optional<QString> type = str(value, QStringLiteral("type"));
    if (!value.isObject() || !type)
        return;
    if (*type == QLatin1String("stream_event"))
        handleStreamEvent(value);
    else if (*type == QLatin1String("assistant"))
        handleAssistantMessage(value);
    else if (*type == QLatin1String("user"))
        handleUserMessage(value);
    else if (*type == QLatin1String("result"))
        handleResult(value);
    else if (*type == QLatin1String("system"))
        handleSystemMessage(value);
    else if (*type == QLatin1String("control_response"))
        handleControlResponse(value[QStringLiteral("response")]);
    else if (*type == QLatin1String("control_request"))
        handleControlRequest(value);
    else if (*type == QLatin1String("command_lifecycle"))
        handleCommandLifecycle(value);
}

void ClaudeCodeAdapter::handleControlResponse(const JSONValue &response)
{
    const std::optional<QString> id = str(response, QStringLiteral("request_id"));
    if (!response.isObject() || !id)
        return;
    if (str(response, QStringLiteral("subtype")) == QStringLiteral("error")) {
        resolveControl(*id, ControlAnswer{Failure::message(str(response, QStringLiteral("error"))
                                                               .value_or(QStringLiteral("Claude Code rejected a request."))),
                                          {}});
        return;
    }
    resolveControl(*id, ControlAnswer{std::nullopt, response[QStringLiteral("response")]});
}

void ClaudeCodeAdapter::handleControlRequest(const JSONValue &line)
{
    const std::optional<QString> requestId = str(line, QStringLiteral("request_id"));
    if (!requestId)
        return;
    const JSONValue request = line[QStringLiteral("request")];
    if (request.isObject() && str(request, QStringLiteral("subtype")) == QStringLiteral("can_use_tool")) {
        const std::optional<QString> tool = str(request, QStringLiteral("tool_name"));
        if (!m_channel.isOpen() || tool == QStringLiteral("AskUserQuestion")) {
            answerPermission(*requestId, nullptr);
            return;
        }
        static const QSet<QString> asked{QStringLiteral("Bash"), QStringLiteral("Write"), QStringLiteral("Edit"),
                                         QStringLiteral("MultiEdit"), QStringLiteral("NotebookEdit")};
        if (tool && asked.contains(*tool)) {
            m_openPermissions.insert(*requestId);
            QPointer<ClaudeCodeAdapter> self(this);
            const QString title = firstNonEmpty({str(request, QStringLiteral("description")), tool}).value_or(QString());
            RuntimeApproval approval(str(request, QStringLiteral("tool_use_id")), title,
                                     [self, id = *requestId, request](bool allowed) {
                                         // An answer after the turn ended was already given as a denial.
                                         if (!self || !self->m_openPermissions.remove(id))
                                             return;
                                         self->answerPermission(id, allowed ? &request : nullptr);
                                     });
            m_channel.deliver(RuntimeEvent::approvalRequested(std::move(approval)));
            return;
        }
        answerPermission(*requestId, &request);
        return;
    }
    if (!m_process)
        return;
    const QString subtype = request.isObject() ? str(request, QStringLiteral("subtype")).value_or(QStringLiteral("unknown"))
                                               : QStringLiteral("unknown");
    (void)writeLine({{QStringLiteral("type"), QStringLiteral("control_response")},
                     {QStringLiteral("response"),
                      JSONValue::Object{{QStringLiteral("subtype"), QStringLiteral("error")},
                                        {QStringLiteral("request_id"), *requestId},
                                        {QStringLiteral("error"), QString(QStringLiteral("Unsupported request: ") + subtype)}}}});
}

void ClaudeCodeAdapter::answerPermission(const QString &requestId, const JSONValue *request)
{
    JSONValue::Object decision;
    if (!request) {
        decision = {{QStringLiteral("behavior"), QStringLiteral("deny")},
                    {QStringLiteral("message"), QStringLiteral("The user declined this action.")}};
    } else {
        decision = {{QStringLiteral("behavior"), QStringLiteral("allow")},
                    {QStringLiteral("updatedInput"), (*request)[QStringLiteral("input")]}};
        if (auto toolUseId = str(*request, QStringLiteral("tool_use_id")))
            decision.insert(QStringLiteral("toolUseID"), *toolUseId);
    }
    if (!m_process)
        return;
    (void)writeLine({{QStringLiteral("type"), QStringLiteral("control_response")},
                     {QStringLiteral("response"),
                      JSONValue::Object{{QStringLiteral("subtype"), QStringLiteral("success")},
                                        {QStringLiteral("request_id"), requestId},
                                        {QStringLiteral("response"), decision}}}});
}

QString ClaudeCodeAdapter::itemId(qint64 block) const
{
    return m_streamedMessageId.value_or(QStringLiteral("message")) + QLatin1Char(':') + QString::number(block);
}

void ClaudeCodeAdapter::handleStreamEvent(const JSONValue &line)
{
    if (str(line, QStringLiteral("parent_tool_use_id")))
        return;
    const JSONValue event = line[QStringLiteral("event")];
    const std::optional<QString> type = str(event, QStringLiteral("type"));
    if (!event.isObject() || !type)
        return;
    if (*type == QLatin1String("message_start")) {
        m_streamedMessageId = event[QStringLiteral("message")][QStringLiteral("id")].string();
    } else if (*type == QLatin1String("content_block_start")) {
        if (auto block = index(event, QStringLiteral("index")))
            m_streamedBlock = *block;
        const JSONValue content = event[QStringLiteral("content_block")];
        if (content.isObject() && str(content, QStringLiteral("type")) == QStringLiteral("thinking")) {
            RuntimeItem item;
            item.id = itemId(m_streamedBlock);
            item.kind = RuntimeItem::Kind::reasoning;
            m_channel.deliver(RuntimeEvent::itemStarted(std::move(item)));
        }
    } else if (*type == QLatin1String("content_block_delta")) {
        const qint64 block = index(event, QStringLiteral("index")).value_or(m_streamedBlock);
        const JSONValue delta = event[QStringLiteral("delta")];
        const std::optional<QString> deltaType = str(delta, QStringLiteral("type"));
        if (deltaType == QStringLiteral("text_delta")) {
            if (auto text = str(delta, QStringLiteral("text")))
                m_channel.deliver(RuntimeEvent::contentDelta(itemId(block), RuntimeEvent::Stream::assistantText, *text));
        } else if (deltaType == QStringLiteral("thinking_delta")) {
            if (auto text = str(delta, QStringLiteral("thinking")))
                m_channel.deliver(RuntimeEvent::contentDelta(itemId(block), RuntimeEvent::Stream::reasoning, *text));
        }
    }
}

void ClaudeCodeAdapter::handleAssistantMessage(const JSONValue &line)
{
    const std::optional<QString> parent = str(line, QStringLiteral("parent_tool_use_id"));
    const bool topLevel = !parent;
    const JSONValue message = line[QStringLiteral("message")];
    const QString messageId = message[QStringLiteral("id")].string().value_or(newLowerUuid());
    if (topLevel) {
        if (auto error = str(line, QStringLiteral("error"))) {
            m_hasShownError = true;
            if (*error == QLatin1String("authentication_failed")) {
                m_turnFailure = RuntimeError(RuntimeFailure::needsSetup(RuntimeHarness::claudeCode));
                return;
            }
        }
    }
    const JSONValue::Array *content = message[QStringLiteral("content")].array();
    if (!content)
        return;
    for (const JSONValue &block : *content) {
        const std::optional<QString> type = str(block, QStringLiteral("type"));
        if (!block.isObject() || !type)
            continue;
        if (*type == QLatin1String("tool_use")) {
            const auto id = str(block, QStringLiteral("id"));
            const auto name = str(block, QStringLiteral("name"));
            if (!id || !name)
                continue;
            // A tool search only loads tools for the model; its result is hidden with it.
            if (*name == QLatin1String("ToolSearch")) {
                m_hiddenToolUses.insert(*id);
                continue;
            }
            RuntimeItem item = toolUseItem(*id, *name, block[QStringLiteral("input")], !topLevel);
            item.parentId = parent;
            m_channel.deliver(RuntimeEvent::itemStarted(std::move(item)));
        } else if (*type == QLatin1String("text") && topLevel) {
            const auto text = str(block, QStringLiteral("text"));
            if (!text || text->isEmpty())
                continue;
            RuntimeItem item;
            item.id = m_streamedMessageId == messageId ? itemId(m_streamedBlock) : messageId + QStringLiteral(":snapshot");
            item.kind = RuntimeItem::Kind::message;
            item.text = *text;
            m_channel.deliver(RuntimeEvent::itemCompleted(std::move(item)));
        }
    }
}

void ClaudeCodeAdapter::handleUserMessage(const JSONValue &line)
{
    const JSONValue::Array *content = line[QStringLiteral("message")][QStringLiteral("content")].array();
    if (!content)
        return;
    for (const JSONValue &block : *content) {
        if (!block.isObject() || str(block, QStringLiteral("type")) != QStringLiteral("tool_result"))
            continue;
        const std::optional<QString> id = str(block, QStringLiteral("tool_use_id"));
        if (id && !m_hiddenToolUses.remove(*id))
            m_channel.deliver(RuntimeEvent::itemCompleted(toolResultItem(*id, block)));
    }
}

void ClaudeCodeAdapter::handleSystemMessage(const JSONValue &line)
{
    const std::optional<QString> subtype = str(line, QStringLiteral("subtype"));
    if (subtype == QStringLiteral("compact_boundary")) {
        m_channel.deliver(RuntimeEvent::contextCompacted());
    } else if (subtype == QStringLiteral("init")) {
        if (auto session = str(line, QStringLiteral("session_id"))) {
            m_isResumable = true;
            m_sessionId = *session;
            m_channel.deliver(RuntimeEvent::sessionStarted(*session));
        }
        if (m_mcp) {
            if (const auto *servers = line[QStringLiteral("mcp_servers")].array()) {
                for (const JSONValue &server : *servers) {
                    if (str(server, QStringLiteral("name")) == QStringLiteral("vostrel")
                        && str(server, QStringLiteral("status")) == QStringLiteral("failed"))
                        qCCritical(lcClaudeCode, "Vostrel's MCP server failed to connect.");
                }
            }
        }
    }
}

void ClaudeCodeAdapter::handleResult(const JSONValue &line)
{
    if (m_pendingMessages.isEmpty())
        return;
    QStringList ids;
    if (auto id = str(line, QStringLiteral("user_message_uuid")))
        ids << *id;
    if (const auto *many = line[QStringLiteral("user_message_uuids")].array()) {
        for (const JSONValue &id : *many) {
            if (auto text = id.string())
                ids << *text;
        }
    }
    const std::optional<QString> subtype = str(line, QStringLiteral("subtype"));
    const bool failed = line[QStringLiteral("is_error")].boolean().value_or(false)
        || (subtype && *subtype != QLatin1String("success"));
    const bool forThisTurn = ids.isEmpty() || std::any_of(ids.begin(), ids.end(), [this](const QString &id) {
                                 return m_pendingMessages.contains(id);
                             });
    if (failed && !m_hasShownError && forThisTurn) {
        const QString text = str(line, QStringLiteral("result")).value_or(QString());
        m_turnFailure = RuntimeError(RuntimeFailure::message(text.isEmpty() ? QStringLiteral("Claude Code stopped with an error.") : text));
    }
    if (m_tracksLifecycle)
        return;
    if (auto queued = line[QStringLiteral("queued_turn_count")].number()) {
        const std::optional<qint64> count = checkedInteger(*queued);
        if (count && *count != 0)
            return;
    }
    finishTurn();
}

void ClaudeCodeAdapter::handleCommandLifecycle(const JSONValue &line)
{
    const std::optional<QString> id = str(line, QStringLiteral("command_uuid"));
    if (!id || !m_pendingMessages.contains(*id))
        return;
    m_tracksLifecycle = true;
    const std::optional<QString> state = str(line, QStringLiteral("state"));
    if (state == QStringLiteral("completed") || state == QStringLiteral("cancelled")) {
        m_pendingMessages.remove(*id);
        if (m_pendingMessages.isEmpty())
            finishTurn();
    }
}

void ClaudeCodeAdapter::finishTurn()
{
    endStream(!m_turnFailure || m_isInterrupting ? std::nullopt : m_turnFailure);
    m_pendingMessages.clear();
    m_turnFailure.reset();
    m_isInterrupting = false;
}

void ClaudeCodeAdapter::endStream(std::optional<RuntimeError> error)
{
    const QSet<QString> open = std::exchange(m_openPermissions, {});
    for (const QString &id : open)
        answerPermission(id, nullptr);
    m_channel.finish(std::move(error));
}

} // namespace LocalRuntime
