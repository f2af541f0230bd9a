#include "localruntime/adapters/opencodeadapter.h"

#include "localruntime/clocksleep.h"
#include "localruntime/loopbackserver.h"
#include "localruntime/opencode/opencodeconfiguration.h"
#include "localruntime/opencode/opencodeserver.h"
#include "localruntime/workspace.h"

#include "platform/clock.h"
#include "runtime/runtimegateway.h"
#include "runtime/runtimehelpers.h"

#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

// GCC 12 reports nested JSON literals as dangling or uninitialised at -O2; they are neither.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace LocalRuntime {

using namespace AgentRuntime;

namespace {

RuntimeError toError(const OpenCodeError &error)
{
    if (error.httpStatus)
        return RuntimeError::external(QStringLiteral("http"), *error.httpStatus, error.description());
    return toRuntimeError(error.failure);
}

std::optional<QString> str(const JSONValue &value, const QString &key)
{
    return value[key].string();
}

bool hasMembers(const JSONValue &value)
{
    return value.object() && !value.object()->isEmpty();
}

// A number from the server as an integer: rounded, and only when it is finite and in range.
std::optional<qint64> integer(const JSONValue &value)
{
    const std::optional<double> number = value.number();
    if (!number)
        return std::nullopt;
    return checkedInteger(*number);
}

std::optional<QString> errorMessage(const JSONValue &data)
{
    const JSONValue &error = data[QStringLiteral("error")];
    if (!error.isObject())
        return std::nullopt;
    return str(error, QStringLiteral("message"));
}

QString closedText()
{
    return QStringLiteral("Vostrel's local connection closed before the task finished. Send a message to resume.");
}

} // namespace

OpenCodeAdapter::OpenCodeAdapter(RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host, QObject *parent)
    : SteeringAdapter(parent),
      m_settings(std::move(settings)),
      m_host(host),
      m_workspace(host.agentDirectory(m_settings.agentId).value_or(QString())),
      m_sessionId(std::move(sessionId))
{
}

OpenCodeAdapter::~OpenCodeAdapter()
{
    if (m_turn)
        m_turn->cancel();
}

QString OpenCodeAdapter::idAlphabet()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

bool OpenCodeAdapter::isValidSessionId(const QString &id)
{
    if (id.isEmpty() || id.size() >= 200)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QString OpenCodeAdapter::makeMessageId(quint64 milliseconds)
{
    m_idCounter = milliseconds == m_lastIdTime ? m_idCounter + 1 : 1;
    m_lastIdTime = milliseconds;
    const quint64 value = (milliseconds * 4096 + m_idCounter) & ((quint64(1) << 48) - 1);
    QString id = QStringLiteral("msg_") + QStringLiteral("%1").arg(value, 12, 16, QLatin1Char('0'));
    const QString alphabet = idAlphabet();
    for (int i = 0; i < 14; ++i)
        id += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return id;
}

RuntimeItem OpenCodeAdapter::statusItem(std::optional<QString> subject) const
{
    RuntimeItem item;
    item.id = statusItemId();
    item.kind = RuntimeItem::Kind::status;
    item.subject = std::move(subject);
    return item;
}

void OpenCodeAdapter::deliver(RuntimeEvent event)
{
    if (m_channel.isOpen())
        m_channel.deliver(std::move(event));
}

RuntimeEventStream OpenCodeAdapter::beginTurnForTest()
{
    m_state = TurnState();
    return m_channel.open();
}

void OpenCodeAdapter::setHasEndpoint(bool present)
{
    if (present)
        m_mcp = AdapterEndpoint{QStringLiteral("http://127.0.0.1/mcp"), QString()};
    else
        m_mcp.reset();
}

// ---- local tools and session ----

QCoro::Task<OpenCodeAdapter::Result> OpenCodeAdapter::startLocalTools(CancellationToken cancellation)
{
    QPointer<OpenCodeAdapter> self(this);
    // One start at a time: a prepare and a turn may ask together.
    while (m_isStarting) {
        co_await sleepOnClock(std::chrono::milliseconds(20));
        if (!self || cancellation.isCancelled())
            co_return std::unexpected(RuntimeError::cancelled());
    }
    if (m_server && m_server->isRunning())
        co_return Result{};
    m_isStarting = true;
    struct Starting
    {
        QPointer<OpenCodeAdapter> adapter;
        ~Starting()
        {
            if (adapter)
                adapter->m_isStarting = false;
        }
    } starting{self};

    deliver(RuntimeEvent::itemStarted(statusItem(QStringLiteral("Preparing Vostrel's local tools\u2026"))));
    if (m_server) {
        auto stopping = stopServer(std::exchange(m_server, nullptr));
        co_await stopping;
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
    }
    if (m_gateway)
        m_gateway->stop();
    m_gateway = std::make_unique<LoopbackServer>([self](LoopbackServer::Request request, CancellationToken) -> QCoro::Task<LoopbackServer::Response> {
        if (request.method != QLatin1String("POST") || request.path != QLatin1String("/v1/chat/completions"))
            co_return LoopbackServer::Response::error(404, QStringLiteral("Not found."));
        if (!self)
            co_return LoopbackServer::Response::error(503, QStringLiteral("Vostrel stopped."));
        const RuntimeEffort effort = self->m_effort;
        const bool isFast = self->m_isFast;
        const std::shared_ptr<RuntimeGateway> gateway = self->m_host.gateway;
        if (!gateway)
            co_return LoopbackServer::Response::error(502, QStringLiteral("Vostrel's model gateway isn't available."));
        auto asking = gateway->chatCompletionsRequest(request.body.value_or(QByteArray()), effort, isFast);
        std::expected<GatewayRequest, RuntimeError> upstream = co_await asking;
        if (!upstream)
            co_return LoopbackServer::Response::error(502, upstream.error().description());
        QNetworkRequest forward(upstream->url);
        for (const auto &[name, value] : upstream->headers)
            forward.setRawHeader(name, value);
        co_return LoopbackServer::Response::stream(forward, upstream->method, upstream->body);
    });
    auto started = m_gateway->start();
    if (!started)
        co_return std::unexpected(toRuntimeError(started.error()));
    QUrl gatewayURL = *started;
    gatewayURL.setPath(QStringLiteral("/v1"));

    std::optional<AdapterEndpoint> endpoint;
    if (m_host.endpoint) {
        auto asking = m_host.endpoint(m_settings.agentId);
        endpoint = co_await asking;
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
    }
    m_mcp = endpoint;

    if (m_workspace.isEmpty())
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(invalidAgentFolderText())));
    if (auto created = createPrivateDirectory(m_workspace); !created)
        co_return std::unexpected(toRuntimeError(created.error()));
    QList<Workspace::Skill> skills;
    for (const RuntimeSkill &skill : m_settings.skills)
        skills.append({skill.name, skill.document, skill.files});
    if (auto written = Workspace(m_workspace).writeSkills(skills); !written)
        co_return std::unexpected(toRuntimeError(written.error()));

    OpenCodeConfiguration::Inputs inputs;
    inputs.settings = m_settings;
    if (m_mcp)
        inputs.mcp = MCPEndpoint{m_mcp->url, m_mcp->token};
    inputs.gateway = gatewayURL;
    inputs.apiKey = m_gateway->token();
    inputs.workspace = m_workspace;
    inputs.root = m_host.openCodeRoot;
    auto configuration = OpenCodeConfiguration::make(inputs);
    if (!configuration)
        co_return std::unexpected(toRuntimeError(configuration.error()));

    if (!m_host.openCodeExecutable)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Vostrel's local tools aren't installed yet. Please try again."))));
    auto locating = m_host.openCodeExecutable();
    std::expected<OpenCodeExecutable, Failure> executable = co_await locating;
    if (!self || cancellation.isCancelled())
        co_return std::unexpected(RuntimeError::cancelled());
    if (!executable)
        co_return std::unexpected(toRuntimeError(executable.error()));

    m_server = std::make_shared<OpenCodeServer>(*configuration, *m_host.reaper);
    std::shared_ptr<OpenCodeServer> server = m_server;
    auto launching = server->start(executable->path, cancellation);
    OpenCodeResult<void> launched = co_await launching;
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (!launched)
        co_return std::unexpected(toError(launched.error()));

    if (m_sessionId && isValidSessionId(*m_sessionId)) {
        auto cleaning = server->request(QStringLiteral("api/experimental/session/") + *m_sessionId + QStringLiteral("/instructions/entries/vostrel"),
                                        "DELETE", std::nullopt, cancellation);
        co_await cleaning; // a failure here changes nothing
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
    }
    deliver(RuntimeEvent::itemCompleted(statusItem(std::nullopt)));
    co_return Result{};
}

QCoro::Task<OpenCodeAdapter::Result> OpenCodeAdapter::ensureSession(CancellationToken cancellation)
{
    QPointer<OpenCodeAdapter> self(this);
    std::shared_ptr<OpenCodeServer> server = m_server;
    if (!server)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(OpenCodeServer::notRunningText())));
    if (m_sessionId && isValidSessionId(*m_sessionId)) {
        auto fetching = server->request(QStringLiteral("api/session/") + *m_sessionId, "GET", std::nullopt, cancellation);
        OpenCodeResult<JSONValue> fetched = co_await fetching;
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
        if (fetched)
            co_return Result{};
        if (fetched.error().httpStatus != 404)
            co_return std::unexpected(toError(fetched.error()));
    }
    JSONValue::Object location;
    location.insert(QStringLiteral("directory"), server->configuration().directory());
    JSONValue::Object body;
    body.insert(QStringLiteral("agent"), QStringLiteral("vostrel"));
    body.insert(QStringLiteral("location"), location);
    auto creating = server->request(QStringLiteral("api/session"), "POST", JSONValue(body), cancellation);
    OpenCodeResult<JSONValue> created = co_await creating;
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (!created)
        co_return std::unexpected(toError(created.error()));
    const std::optional<QString> id = (*created)[QStringLiteral("data")][QStringLiteral("id")].string();
    if (!id || !isValidSessionId(*id))
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Vostrel could not start a local session."))));
    m_sessionId = id;
    m_isNewSession = true;
    m_model.reset();
    co_return Result{};
}

QCoro::Task<OpenCodeAdapter::Result> OpenCodeAdapter::prepareAll(CancellationToken cancellation)
{
    QPointer<OpenCodeAdapter> self(this);
    auto starting = startLocalTools(cancellation);
    Result started = co_await starting;
    if (!started)
        co_return started;
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    auto ensuring = ensureSession(cancellation);
    co_return co_await ensuring;
}

QCoro::Task<std::expected<void, RuntimeError>> OpenCodeAdapter::prepare(RuntimeTurn)
{
    auto preparing = prepareAll({});
    co_return co_await preparing;
}

// ---- turns ----

RuntimeEventStream OpenCodeAdapter::send(RuntimeTurn turn)
{
    RuntimeEventStream stream = m_channel.open();
    // The earlier turn's stream has just been finished: its task must not touch the new one.
    if (m_turn)
        m_turn->cancel();
    m_turn = std::make_unique<CancellationSource>();
    runTurn(std::move(turn), m_turn->token());
    return stream;
}

QCoro::Task<OpenCodeAdapter::Result> OpenCodeAdapter::sendPrompt(QString text, CancellationToken cancellation)
{
    std::shared_ptr<OpenCodeServer> server = m_server;
    if (!server || !m_sessionId)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(OpenCodeServer::notRunningText())));
    const Platform::Date now = Platform::Clock::current().now();
    const qint64 micros = now.microsecondsSinceEpoch();
    const QString id = makeMessageId(micros > 0 ? quint64(micros / 1000) : 0);
    m_state.promptId = id;
    m_state.isAnswering = false;
    JSONValue::Object body;
    body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("text"), text);
    body.insert(QStringLiteral("delivery"), QStringLiteral("steer"));
    auto sending = server->request(QStringLiteral("api/session/") + *m_sessionId + QStringLiteral("/prompt"), "POST", JSONValue(body),
                                   cancellation);
    OpenCodeResult<JSONValue> sent = co_await sending;
    if (!sent)
        co_return std::unexpected(toError(sent.error()));
    co_return Result{};
}

QCoro::Task<void> OpenCodeAdapter::runTurn(RuntimeTurn turn, CancellationToken cancellation)
{
    QPointer<OpenCodeAdapter> self(this);
    m_state = TurnState();
    m_effort = turn.effort;
    m_isFast = turn.isFast;

    std::shared_ptr<OpenCodeEventStream> events;
    auto fail = [&](const RuntimeError &error) -> QCoro::Task<void> {
        if (events)
            events->cancel();
        if (!self || cancellation.isCancelled())
            co_return;
        // A cancellation nobody asked for (the server went away under the turn) still ends it.
        if (error.isCancelled()) {
            self->endStream(RuntimeError(RuntimeFailure::message(closedText())));
            co_return;
        }
        auto interrupting = self->interruptSession();
        co_await interrupting;
        if (self && !cancellation.isCancelled())
            self->endStream(error);
    };

    auto preparing = prepareAll(cancellation);
    Result prepared = co_await preparing;
    if (!self || cancellation.isCancelled())
        co_return;
    if (!prepared) {
        auto failing = fail(prepared.error());
        co_await failing;
        co_return;
    }
    if (!m_server || !m_sessionId)
        co_return;
    std::shared_ptr<OpenCodeServer> server = m_server;
    const QString sessionId = *m_sessionId;
    if (m_isNewSession)
        deliver(RuntimeEvent::sessionStarted(sessionId));
    if (!m_model || *m_model != turn.model) {
        JSONValue::Object model;
        model.insert(QStringLiteral("providerID"), QStringLiteral("vostrel"));
        model.insert(QStringLiteral("id"), turn.model);
        JSONValue::Object body;
        body.insert(QStringLiteral("model"), model);
        auto selecting = server->request(QStringLiteral("api/session/") + sessionId + QStringLiteral("/model"), "POST", JSONValue(body),
                                         cancellation);
        OpenCodeResult<JSONValue> selected = co_await selecting;
        if (!self || cancellation.isCancelled())
            co_return;
        if (!selected) {
            auto failing = fail(toError(selected.error()));
            co_await failing;
            co_return;
        }
        m_model = turn.model;
    }
    auto opening = server->events(cancellation);
    OpenCodeResult<OpenCodeEvents> opened = co_await opening;
    if (!self || cancellation.isCancelled())
        co_return;
    if (!opened) {
        auto failing = fail(toError(opened.error()));
        co_await failing;
        co_return;
    }
    events = opened->stream;
    const QString prompt = turn.promptText(m_isNewSession);
    m_isNewSession = false;
    auto prompting = sendPrompt(prompt, cancellation);
    Result prompted = co_await prompting;
    if (!self || cancellation.isCancelled()) {
        events->cancel();
        co_return;
    }
    if (!prompted) {
        auto failing = fail(prompted.error());
        co_await failing;
        co_return;
    }
    auto reading = readEvents(events, sessionId);
    Result read = co_await reading;
    if (!self || cancellation.isCancelled()) {
        events->cancel();
        co_return;
    }
    if (!read) {
        auto failing = fail(read.error());
        co_await failing;
        co_return;
    }
    endStream();
    events->cancel();
}

QCoro::Task<OpenCodeAdapter::Result> OpenCodeAdapter::readEvents(std::shared_ptr<OpenCodeEventStream> stream, QString sessionId)
{
    QPointer<OpenCodeAdapter> self(this);
    while (true) {
        auto reading = stream->nextLine();
        OpenCodeResult<OpenCodeLine> line = co_await reading;
        if (!self)
            co_return std::unexpected(RuntimeError::cancelled());
        if (!line)
            co_return std::unexpected(toError(line.error()));
        if (!line->text)
            co_return std::unexpected(RuntimeError(RuntimeFailure::message(closedText())));
        const QByteArray &text = *line->text;
        if (!text.startsWith("data:"))
            continue;
        const auto parsed = JSONValue::parse(text.mid(5).trimmed());
        if (!parsed)
            continue;
        const std::expected<bool, RuntimeError> handled = handleEvent(*parsed, sessionId);
        if (!handled)
            co_return std::unexpected(handled.error());
        if (*handled)
            co_return Result{};
    }
}

QCoro::Task<std::expected<void, RuntimeError>> OpenCodeAdapter::steer(QString text)
{
    QPointer<OpenCodeAdapter> self(this);
    if (!m_channel.isOpen() || m_state.promptId.isEmpty() || !m_server || !m_sessionId)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Vostrel has no running turn to steer."))));
    CancellationToken token = m_turn ? m_turn->token() : CancellationToken();
    auto prompting = sendPrompt(text, token);
    Result prompted = co_await prompting;
    if (!prompted && self && !token.isCancelled() && !prompted.error().isCancelled() && m_channel.isOpen()) {
        // The steered prompt replaced the one the turn waited for: without it the turn could only
        // hang, so it ends with the failure.
        if (m_turn)
            m_turn->cancel();
        auto interrupting = interruptSession();
        co_await interrupting;
        if (self)
            endStream(prompted.error());
    }
    co_return prompted;
}

QCoro::Task<void> OpenCodeAdapter::interruptSession()
{
    std::shared_ptr<OpenCodeServer> server = m_server;
    if (!server || !server->isRunning() || !m_sessionId)
        co_return;
    auto interrupting = server->request(QStringLiteral("api/session/") + *m_sessionId + QStringLiteral("/interrupt"), "POST");
    co_await interrupting; // a failure changes nothing
}

QCoro::Task<void> OpenCodeAdapter::interrupt()
{
    QPointer<OpenCodeAdapter> self(this);
    if (!m_channel.isOpen())
        co_return;
    if (m_turn)
        m_turn->cancel();
    auto interrupting = interruptSession();
    co_await interrupting;
    if (self)
        endStream();
}

QCoro::Task<void> OpenCodeAdapter::stopServer(std::shared_ptr<OpenCodeServer> server)
{
    if (!server)
        co_return;
    auto stopping = server->shutdown();
    co_await stopping;
}

QCoro::Task<void> OpenCodeAdapter::shutdown()
{
    QPointer<OpenCodeAdapter> self(this);
    if (m_turn) {
        m_turn->cancel();
        m_turn.reset();
    }
    if (m_channel.isOpen()) {
        auto interrupting = interruptSession();
        co_await interrupting;
        if (!self)
            co_return;
    }
    if (m_server) {
        auto stopping = stopServer(std::exchange(m_server, nullptr));
        co_await stopping;
        if (!self)
            co_return;
    }
    if (m_gateway) {
        m_gateway->stop();
        m_gateway.reset();
    }
    endStream();
}

void OpenCodeAdapter::endStream(std::optional<RuntimeError> error)
{
    const QList<JSONValue> open = m_openApprovals.values();
    m_openApprovals.clear();
    for (const JSONValue &data : open)
        replyToPermission(data, false);
    if (m_channel.isOpen())
        m_channel.finish(std::move(error));
}

// ---- approvals ----

QString OpenCodeAdapter::approvalTitle(const JSONValue &data)
{
    if (const auto message = str(data, QStringLiteral("message")))
        return *message;
    if (const JSONValue::Array *resource = data[QStringLiteral("resource")].array(); resource && !resource->isEmpty()) {
        if (const auto first = resource->first().string())
            return *first;
    }
    if (const auto action = str(data, QStringLiteral("action")))
        return *action;
    return QStringLiteral("Use a tool");
}

JSONValue::Object OpenCodeAdapter::permissionBody(bool allow)
{
    JSONValue::Object body;
    if (allow) {
        body.insert(QStringLiteral("decision"), QStringLiteral("once"));
    } else {
        body.insert(QStringLiteral("decision"), QStringLiteral("reject"));
        body.insert(QStringLiteral("message"), QStringLiteral("The user declined this action."));
    }
    return body;
}

void OpenCodeAdapter::requestApproval(const JSONValue &data)
{
    QPointer<OpenCodeAdapter> self(this);
    const quint64 key = ++m_nextApproval;
    m_openApprovals.insert(key, data);
    RuntimeApproval approval(std::nullopt, approvalTitle(data), [self, key](bool allowed) {
        // One answer per request: a reply after the turn ended (and the request was denied then)
        // sends nothing.
        if (!self || !self->m_openApprovals.contains(key))
            return;
        const JSONValue data = self->m_openApprovals.take(key);
        self->replyToPermission(data, allowed);
    });
    deliver(RuntimeEvent::approvalRequested(std::move(approval)));
}

QCoro::Task<void> OpenCodeAdapter::replyToPermission(JSONValue data, bool allow)
{
    std::shared_ptr<OpenCodeServer> server = m_server;
    if (!server || !server->isRunning() || !hasMembers(data))
        co_return;
    const std::optional<QString> session = str(data, QStringLiteral("sessionID"));
    const std::optional<QString> id = str(data, QStringLiteral("id"));
    if (!session || !id)
        co_return;
    // Both go into the path: only identifiers of the server's own form are sent back.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,199}$"));
    if (!plain.match(*session).hasMatch() || !plain.match(*id).hasMatch())
        co_return;
    auto replying = server->request(QStringLiteral("api/session/") + *session + QStringLiteral("/permission/") + *id + QStringLiteral("/reply"),
                                    "POST", JSONValue(permissionBody(allow)));
    co_await replying; // failures are dropped
}

// ---- translation ----

QString OpenCodeAdapter::partId(const JSONValue &data, const QString &kind)
{
    const QString message = str(data, QStringLiteral("assistantMessageID")).value_or(QString());
    const qint64 ordinal = integer(data[QStringLiteral("ordinal")]).value_or(0);
    return message + u'-' + kind + u'-' + QString::number(ordinal);
}

QString OpenCodeAdapter::toolOutput(const JSONValue &result)
{
    if (const auto message = errorMessage(result))
        return *message;
    QStringList texts;
    if (const JSONValue::Array *content = result[QStringLiteral("content")].array()) {
        for (const JSONValue &entry : *content) {
            if (const auto text = str(entry, QStringLiteral("text")))
                texts << *text;
        }
    }
    return texts.join(u'\n');
}

QString OpenCodeAdapter::strippingSubagentTags(const QString &text)
{
    static const QRegularExpression opening(QStringLiteral("<subagent[^>]*>\\n?"));
    static const QRegularExpression closing(QStringLiteral("\\n?</subagent>"));
    const QRegularExpressionMatch open = opening.match(text);
    const QRegularExpressionMatch close = closing.match(text);
    if (!open.hasMatch() || !close.hasMatch() || close.capturedStart() < open.capturedEnd())
        return text;
    return text.mid(open.capturedEnd(), close.capturedStart() - open.capturedEnd());
}

RuntimeItem OpenCodeAdapter::toolItem(const QString &key, const QString &tool, const JSONValue &input,
                                      const std::optional<JSONValue> &result) const
{
    RuntimeItem item;
    item.id = key;
    const std::optional<QString> output = result ? std::optional<QString>(toolOutput(*result)) : std::nullopt;
    const std::optional<QString> path = input.isObject() ? str(input, QStringLiteral("path")) : std::nullopt;
    if ((tool == QLatin1String("edit") || tool == QLatin1String("write")) && path) {
        item.kind = RuntimeItem::Kind::edit;
        item.subject = path;
    } else if (tool == QLatin1String("subagent")) {
        item.kind = RuntimeItem::Kind::subagent;
        item.subject = input.isObject() ? str(input, QStringLiteral("description")) : std::nullopt;
        if (output)
            item.output = strippingSubagentTags(*output);
        if (result)
            item.exitCode = (hasMembers(*result) && (*result)[QStringLiteral("error")].isObject()) ? 1 : 0;
    } else if (tool == QLatin1String("shell")) {
        item.kind = RuntimeItem::Kind::command;
        item.subject = str(input, QStringLiteral("command"));
        item.output = output;
        if (result && result->isObject() && hasMembers((*result)[QStringLiteral("metadata")]))
            item.exitCode = integer((*result)[QStringLiteral("metadata")][QStringLiteral("exit")]);
    } else {
        item.kind = RuntimeItem::Kind::tool;
        item.subject = toolTitle(tool);
        if (m_mcp && tool.startsWith(QLatin1String("vostrel_")))
            item.server = QStringLiteral("vostrel");
    }
    return item;
}

std::optional<RuntimeEvent> OpenCodeAdapter::handleToolEvent(const QString &type, const JSONValue &data, const std::optional<QString> &parent)
{
    const std::optional<QString> id = str(data, QStringLiteral("id"));
    const std::optional<QString> message = str(data, QStringLiteral("assistantMessageID"));
    if (!id || !message)
        return std::nullopt;
    const QString key = *message + u'-' + *id;
    auto attach = [&parent](RuntimeItem item) {
        item.parentId = parent;
        item.isSubagent = parent.has_value();
        return item;
    };
    if (type == QLatin1String("session.tool.input.started")) {
        m_state.calls.insert(key, Call{str(data, QStringLiteral("name")).value_or(QString()), JSONValue()});
        return std::nullopt;
    }
    if (type == QLatin1String("session.tool.called")) {
        auto it = m_state.calls.find(key);
        if (it == m_state.calls.end())
            return std::nullopt;
        it->input = data[QStringLiteral("input")];
        return RuntimeEvent::itemStarted(attach(toolItem(key, it->tool, it->input, std::nullopt)));
    }
    if (type == QLatin1String("session.tool.progress")) {
        const JSONValue &metadata = data[QStringLiteral("metadata")];
        if (hasMembers(metadata)) {
            if (const auto child = str(metadata, QStringLiteral("sessionID")))
                m_childSessions.insert(*child, key);
        }
        return std::nullopt;
    }
    if (type == QLatin1String("session.tool.success") || type == QLatin1String("session.tool.failed")) {
        auto it = m_state.calls.find(key);
        if (it == m_state.calls.end())
            return std::nullopt;
        return RuntimeEvent::itemCompleted(attach(toolItem(key, it->tool, it->input, data)));
    }
    return std::nullopt;
}

std::expected<bool, RuntimeError> OpenCodeAdapter::handleEvent(const JSONValue &event, const QString &sessionId)
{
    if (!hasMembers(event))
        return false;
    const std::optional<QString> type = str(event, QStringLiteral("type"));
    const JSONValue &data = event[QStringLiteral("data")];
    if (!type || !hasMembers(data))
        return false;
    const std::optional<QString> session = str(data, QStringLiteral("sessionID"));
    if (!session)
        return false;
    const auto found = m_childSessions.constFind(*session);
    const std::optional<QString> parent = found != m_childSessions.constEnd() ? std::optional<QString>(*found) : std::nullopt;
    if (*session != sessionId && !parent)
        return false;
    if (type->startsWith(QLatin1String("session.tool."))) {
        if (auto produced = handleToolEvent(*type, data, parent))
            deliver(std::move(*produced));
        return false;
    }
    if (*type == QLatin1String("permission.asked")) {
        requestApproval(data);
        return false;
    }
    if (parent)
        return false;

    if (*type == QLatin1String("session.inbox.delivered")) {
        if (str(data, QStringLiteral("inboxID")) == m_state.promptId && !m_state.promptId.isEmpty())
            m_state.isAnswering = true;
    } else if (*type == QLatin1String("session.text.delta")) {
        deliver(RuntimeEvent::contentDelta(partId(data, QStringLiteral("text")), RuntimeEvent::Stream::assistantText,
                                           str(data, QStringLiteral("delta")).value_or(QString())));
    } else if (*type == QLatin1String("session.text.ended")) {
        RuntimeItem item;
        item.id = partId(data, QStringLiteral("text"));
        item.kind = RuntimeItem::Kind::message;
        item.text = str(data, QStringLiteral("text"));
        deliver(RuntimeEvent::itemCompleted(item));
    } else if (*type == QLatin1String("session.reasoning.started")) {
        RuntimeItem item;
        item.id = partId(data, QStringLiteral("reasoning"));
        item.kind = RuntimeItem::Kind::reasoning;
        deliver(RuntimeEvent::itemStarted(item));
    } else if (*type == QLatin1String("session.retry.scheduled")) {
        const qint64 attempt = integer(data[QStringLiteral("attempt")]).value_or(2);
        const qint64 n = attempt - 1;
        const QString message = errorMessage(data).value_or(QStringLiteral("The model is temporarily unavailable."));
        if (n > 3)
            return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Vostrel stopped after three model retries. ") + message)));
        deliver(RuntimeEvent::itemStarted(statusItem(QStringLiteral("Retrying the model (%1/3): ").arg(n) + message)));
    } else if (*type == QLatin1String("session.compaction.ended")) {
        deliver(RuntimeEvent::contextCompacted());
    } else if (*type == QLatin1String("session.execution.failed")) {
        return std::unexpected(RuntimeError(
            RuntimeFailure::message(errorMessage(data).value_or(QStringLiteral("Vostrel could not finish this task. Please try again.")))));
    } else if (*type == QLatin1String("session.execution.succeeded") || *type == QLatin1String("session.execution.interrupted")) {
        return m_state.isAnswering;
    }
    return false;
}

} // namespace LocalRuntime
