#include "fakeharness.h"

#include "localruntime/adapters/opencodeadapter.h"
#include "localruntime/loopbackserver.h"
#include "localruntime/opencode/opencodeserver.h"

#include "runtime/runtimegateway.h"

#include <QtCore/QDirIterator>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>

#include <gtest/gtest.h>

#include <mutex>
#include <signal.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

QJsonObject event(const char *type, const char *data)
{
    QJsonObject payload = QJsonDocument::fromJson(QByteArray(data)).object();
    if (!payload.contains(QStringLiteral("sessionID")))
        payload.insert(QStringLiteral("sessionID"), QStringLiteral("$SESSION"));
    return QJsonObject{{QStringLiteral("event"), QJsonObject{{QStringLiteral("type"), QString::fromLatin1(type)}, {QStringLiteral("data"), payload}}}};
}

QJsonObject delivered()
{
    return event("session.inbox.delivered", R"({"inboxID": "$PROMPT"})");
}

QJsonObject succeeded()
{
    return event("session.execution.succeeded", "{}");
}

QJsonObject step(const char *key, const QJsonValue &value)
{
    return QJsonObject{{QString::fromLatin1(key), value}};
}

class RecordingGateway : public RuntimeGateway
{
public:
    QList<std::tuple<QByteArray, RuntimeEffort, bool>> calls;
    QCoro::Task<std::expected<GatewayRequest, RuntimeError>> chatCompletionsRequest(QByteArray body, RuntimeEffort effort, bool isFast) override
    {
        calls.append({body, effort, isFast});
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(QStringLiteral("Sign in to use Vostrel's models."))));
    }
};

// Every message the program logs while a test runs.
class LogCapture
{
public:
    LogCapture() { s_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    QStringList lines() const
    {
        std::lock_guard lock(s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        std::lock_guard lock(s_mutex);
        s_lines << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
};

class OpenCodeAdapterTest : public ::testing::Test
{
protected:
    FakeHarnessHome home;
    ProcessReaper reaper;
    AdapterHost host;
    RuntimeSettings settings;
    std::shared_ptr<RecordingGateway> gateway = std::make_shared<RecordingGateway>();
    std::unique_ptr<OpenCodeAdapter> adapter;

    void SetUp() override
    {
        home.install(QStringLiteral("opencode.py"), QStringLiteral("opencode"));
        host.reaper = &reaper;
        host.agentsDirectory = home.path(QStringLiteral("agents"));
        host.openCodeRoot = home.path(QStringLiteral("OpenCode"));
        host.gateway = gateway;
        const QString program = home.path(QStringLiteral(".local/bin/opencode"));
        host.openCodeExecutable = [program]() -> QCoro::Task<std::expected<OpenCodeExecutable, Failure>> { co_return OpenCodeExecutable{program}; };
        settings.agentId = QStringLiteral("agent1");
        settings.models = {{QStringLiteral("m1"), QStringLiteral("Model One")}};
        settings.maxSteps = 12;
    }
    void TearDown() override
    {
        if (adapter)
            QCoro::waitFor(adapter->shutdown());
        adapter.reset();
    }
    void script(const QJsonObject &s) { home.writeScript(QStringLiteral("opencode-script.json"), s); }
    // One list of steps per prompt the fake receives.
    void turns(const QList<QJsonArray> &list, QJsonObject rest = {})
    {
        QJsonArray all;
        for (const QJsonArray &steps : list)
            all.append(steps);
        rest.insert(QStringLiteral("turns"), all);
        script(rest);
    }
    void make(std::optional<QString> sessionId = std::nullopt)
    {
        adapter = std::make_unique<OpenCodeAdapter>(settings, sessionId, host);
    }
    static RuntimeTurn turn(const QString &text = QStringLiteral("Tidy my inbox"), const QString &model = QStringLiteral("m1"))
    {
        RuntimeTurn t;
        t.text = text;
        t.model = model;
        t.effort = RuntimeEffort::high;
        t.isFast = false;
        t.newSessionContext = QStringLiteral("You are new here.");
        return t;
    }
    QList<QJsonObject> log() const { return home.log(QStringLiteral("opencode-log.jsonl")); }
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &entry : home.log(QStringLiteral("opencode-log.jsonl"))) {
            if (entry.contains(QStringLiteral("method")))
                out << entry;
        }
        return out;
    }
    QStringList paths() const
    {
        QStringList out;
        for (const QJsonObject &entry : requests())
            out << entry[QStringLiteral("method")].toString() + u' ' + entry[QStringLiteral("path")].toString();
        return out;
    }
    QList<QJsonObject> bodiesOf(const QString &methodAndPath) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &entry : requests()) {
            if (entry[QStringLiteral("method")].toString() + u' ' + entry[QStringLiteral("path")].toString() == methodAndPath)
                out << entry[QStringLiteral("body")].toObject();
        }
        return out;
    }
    void runTurn(TurnReader &reader, const RuntimeTurn &t = turn())
    {
        reader.start(adapter->send(t));
        ASSERT_TRUE(reader.waitEnd());
    }
};

TEST_F(OpenCodeAdapterTest, ANormalTurnOnANewSession)
{
    LogCapture logs;
    settings.skills = {{QStringLiteral("triage"), QStringLiteral("# Triage"), {}}};
    turns({QJsonArray{step("sleep", 0.1), delivered(),
                      event("session.reasoning.started", R"({"assistantMessageID": "m1", "ordinal": 0})"),
                      event("session.text.delta", R"({"assistantMessageID": "m1", "ordinal": 1, "delta": "Done "})"),
                      event("session.text.delta", R"({"assistantMessageID": "m1", "ordinal": 1, "delta": "tidying."})"),
                      event("session.text.ended", R"({"assistantMessageID": "m1", "ordinal": 1, "text": "Done tidying."})"), succeeded(),
                      event("session.text.delta", R"({"assistantMessageID": "m1", "ordinal": 9, "delta": "after the end"})")},
           QJsonArray{delivered(), event("session.text.delta", R"({"assistantMessageID": "m2", "ordinal": 0, "delta": "Again."})"), succeeded()}});
    make();
    TurnReader first;
    runTurn(first);
    EXPECT_EQ(first.error, std::nullopt);
    EXPECT_EQ(adapter->sessionId(), QStringLiteral("ses_new1"));
    ASSERT_FALSE(first.events.isEmpty());
    const auto *preparing = first.events.first().as<RuntimeEvent::ItemStarted>();
    ASSERT_TRUE(preparing);
    EXPECT_EQ(preparing->item.subject, QStringLiteral("Preparing Vostrel's local tools\u2026"));
    const auto sessions = first.all<RuntimeEvent::SessionStarted>();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].sessionId, QStringLiteral("ses_new1"));
    QString text;
    for (const auto &delta : first.all<RuntimeEvent::ContentDelta>())
        text += delta.text;
    EXPECT_EQ(text, QStringLiteral("Done tidying."));
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("agents/agent1/.agents/skills/triage/SKILL.md"))));

    EXPECT_EQ(paths(), (QStringList{QStringLiteral("GET /api/info"), QStringLiteral("POST /api/session"), QStringLiteral("POST /api/session/ses_new1/model"),
                                    QStringLiteral("GET /api/event"), QStringLiteral("POST /api/session/ses_new1/prompt")}));
    const QJsonObject created = bodiesOf(QStringLiteral("POST /api/session")).first();
    EXPECT_EQ(created[QStringLiteral("agent")].toString(), QStringLiteral("vostrel"));
    EXPECT_EQ(created[QStringLiteral("location")][QStringLiteral("directory")].toString(), home.path(QStringLiteral("agents/agent1")));
    EXPECT_EQ(bodiesOf(QStringLiteral("POST /api/session/ses_new1/model")).first(),
              (QJsonObject{{QStringLiteral("model"), QJsonObject{{QStringLiteral("providerID"), QStringLiteral("vostrel")}, {QStringLiteral("id"), QStringLiteral("m1")}}}}));
    const QJsonObject prompt = bodiesOf(QStringLiteral("POST /api/session/ses_new1/prompt")).first();
    EXPECT_EQ(prompt[QStringLiteral("text")].toString(), QStringLiteral("You are new here.\n\n---\n\nTidy my inbox"));
    EXPECT_EQ(prompt[QStringLiteral("delivery")].toString(), QStringLiteral("steer"));
    EXPECT_EQ(prompt[QStringLiteral("id")].toString().size(), 30);

    // The next turn reuses the server, the session and the model.
    TurnReader second;
    runTurn(second, turn(QStringLiteral("Once more")));
    EXPECT_EQ(second.error, std::nullopt);
    EXPECT_TRUE(second.all<RuntimeEvent::SessionStarted>().isEmpty());
    EXPECT_TRUE(second.all<RuntimeEvent::ItemStarted>().isEmpty()); // no preparation again
    EXPECT_EQ(second.all<RuntimeEvent::ContentDelta>().first().text, QStringLiteral("Again."));
    EXPECT_EQ(paths().count(QStringLiteral("GET /api/info")), 1);
    EXPECT_EQ(paths().count(QStringLiteral("POST /api/session/ses_new1/model")), 1);
    EXPECT_EQ(bodiesOf(QStringLiteral("POST /api/session/ses_new1/prompt")).last()[QStringLiteral("text")].toString(), QStringLiteral("Once more"));
    for (const QJsonObject &request : requests()) {
        EXPECT_TRUE(request[QStringLiteral("authorized")].toBool());
        EXPECT_TRUE(request[QStringLiteral("directoryMatches")].toBool());
    }

    // Neither the server password, the gateway key nor the configuration reaches a log.
    const QString content = QString::fromUtf8(adapter->server()->configuration().content());
    const QString key = adapter->gateway()->token();
    // Nor a file of the application's folders: the configuration lives only in the child's environment.
    for (const QString &root : {home.path(QStringLiteral("OpenCode")), home.path(QStringLiteral("agents"))}) {
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains(key.toUtf8())) << file.fileName().toStdString();
        }
    }
    for (const QString &line : logs.lines()) {
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("OPENCODE")));
        EXPECT_FALSE(line.contains(content));
    }
}

TEST_F(OpenCodeAdapterTest, PreparingTwiceOrAlongsideATurnStartsOneServer)
{
    turns({QJsonArray{delivered(), succeeded()}}, {{QStringLiteral("sessions"), QJsonArray{QStringLiteral("ses_kept")}}});
    make(QStringLiteral("ses_kept"));
    auto preparing = adapter->prepare(turn());
    TurnReader reader;
    reader.start(adapter->send(turn())); // while the first start is still under way
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_EQ(reader.error, std::nullopt);
    ASSERT_TRUE(QCoro::waitFor(preparing));
    EXPECT_TRUE(QCoro::waitFor(adapter->prepare(turn())));
    const QStringList seen = paths();
    EXPECT_EQ(seen.count(QStringLiteral("GET /api/info")), 1);
    EXPECT_EQ(log().count(), 1 + seen.size()) << "one launch";
    EXPECT_EQ(seen.count(QStringLiteral("POST /api/session")), 0);
    EXPECT_EQ(adapter->sessionId(), QStringLiteral("ses_kept"));
}

TEST_F(OpenCodeAdapterTest, SavedSessionsAreResumedOrReplaced)
{
    struct Case
    {
        QString saved;
        QJsonObject extra;
        QStringList expectedStart; // requests before the model is chosen
        std::optional<QString> started; // sessionStarted
        std::optional<qint64> failureStatus;
    };
    const QList<Case> cases{
        {QStringLiteral("ses_old"), {{QStringLiteral("sessions"), QJsonArray{QStringLiteral("ses_old")}}},
         {QStringLiteral("GET /api/info"), QStringLiteral("DELETE /api/experimental/session/ses_old/instructions/entries/vostrel"),
          QStringLiteral("GET /api/session/ses_old")},
         std::nullopt, std::nullopt},
        {QStringLiteral("ses_gone"), {},
         {QStringLiteral("GET /api/info"), QStringLiteral("DELETE /api/experimental/session/ses_gone/instructions/entries/vostrel"),
          QStringLiteral("GET /api/session/ses_gone"), QStringLiteral("POST /api/session")},
         QStringLiteral("ses_new1"), std::nullopt},
        {QStringLiteral("ses-hyphen"), {}, {QStringLiteral("GET /api/info"), QStringLiteral("POST /api/session")}, QStringLiteral("ses_new1"), std::nullopt},
        {QStringLiteral("ses_broken"), {{QStringLiteral("fetchStatus"), 500}},
         {QStringLiteral("GET /api/info"), QStringLiteral("DELETE /api/experimental/session/ses_broken/instructions/entries/vostrel"),
          QStringLiteral("GET /api/session/ses_broken"), QStringLiteral("POST /api/session/ses_broken/interrupt")},
         std::nullopt, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        QFile::remove(home.path(QStringLiteral("opencode-log.jsonl")));
        turns({QJsonArray{delivered(), succeeded()}}, c.extra);
        make(c.saved);
        TurnReader reader;
        runTurn(reader);
        const QStringList seen = paths();
        EXPECT_EQ(seen.mid(0, c.expectedStart.size()), c.expectedStart);
        const auto sessions = reader.all<RuntimeEvent::SessionStarted>();
        EXPECT_EQ(sessions.isEmpty() ? std::nullopt : std::optional<QString>(sessions.first().sessionId), c.started);
        if (c.failureStatus) {
            ASSERT_TRUE(reader.error);
            EXPECT_EQ(reader.error->code(), *c.failureStatus);
            EXPECT_EQ(reader.error->description(), QStringLiteral("Vostrel's local tools returned an error (500). Please try again."));
            EXPECT_FALSE(seen.contains(QStringLiteral("POST /api/session")));
        } else {
            EXPECT_EQ(reader.error, std::nullopt);
            // A resumed or new session always gets its model chosen on its first turn.
            EXPECT_EQ(seen.filter(QStringLiteral("/model")).size(), 1);
            const QString prompt = bodiesOf(seen.filter(QStringLiteral("/prompt")).first()).first()[QStringLiteral("text")].toString();
            EXPECT_EQ(prompt.startsWith(QStringLiteral("You are new here.")), c.started.has_value());
        }
        QCoro::waitFor(adapter->shutdown());
    }
}

TEST_F(OpenCodeAdapterTest, ApprovalsAreAnsweredAtTheirOwnSession)
{
    turns({QJsonArray{delivered(),
                      event("permission.asked", R"({"id": "per_1", "message": "Run make", "action": "shell"})"), step("waitPermissionReply", true),
                      event("session.tool.input.started", R"({"id": "c1", "assistantMessageID": "m", "name": "subagent"})"),
                      event("session.tool.progress", R"({"id": "c1", "assistantMessageID": "m", "metadata": {"sessionID": "ses_child"}})"),
                      event("permission.asked", R"({"sessionID": "ses_child", "id": "per_2", "resource": ["/tmp/x"]})"), step("waitPermissionReply", true),
                      event("permission.asked", R"({"sessionID": "ses_stranger", "id": "per_3"})"), step("sleep", 0.2), succeeded()}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return reader.all<RuntimeEvent::ApprovalRequested>().size() == 1; }));
    const RuntimeApproval first = reader.all<RuntimeEvent::ApprovalRequested>().first().approval;
    EXPECT_EQ(first.title(), QStringLiteral("Run make"));
    EXPECT_EQ(first.itemId(), std::nullopt);
    first.reply(true);
    ASSERT_TRUE(spinUntil([&] { return reader.all<RuntimeEvent::ApprovalRequested>().size() == 2; }));
    const RuntimeApproval second = reader.all<RuntimeEvent::ApprovalRequested>().last().approval;
    EXPECT_EQ(second.title(), QStringLiteral("/tmp/x"));
    second.reply(false);
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_EQ(reader.error, std::nullopt);
    EXPECT_EQ(reader.all<RuntimeEvent::ApprovalRequested>().size(), 2); // a stranger's request never shows
    EXPECT_EQ(bodiesOf(QStringLiteral("POST /api/session/ses_new1/permission/per_1/reply")),
              (QList<QJsonObject>{QJsonObject{{QStringLiteral("decision"), QStringLiteral("once")}}}));
    EXPECT_EQ(bodiesOf(QStringLiteral("POST /api/session/ses_child/permission/per_2/reply")),
              QList<QJsonObject>{(QJsonObject{{QStringLiteral("decision"), QStringLiteral("reject")},
                                              {QStringLiteral("message"), QStringLiteral("The user declined this action.")}})});
}

TEST_F(OpenCodeAdapterTest, AnApprovalStillOpenWhenTheTurnEndsIsDenied)
{
    turns({QJsonArray{delivered(), event("permission.asked", R"({"id": "per_9", "message": "Delete it"})"), step("sleep", 0.2), succeeded()}});
    make();
    TurnReader reader;
    runTurn(reader);
    ASSERT_EQ(reader.all<RuntimeEvent::ApprovalRequested>().size(), 1);
    const QString reply = QStringLiteral("POST /api/session/ses_new1/permission/per_9/reply");
    ASSERT_TRUE(spinUntil([&] { return !bodiesOf(reply).isEmpty(); }));
    EXPECT_EQ(bodiesOf(reply).first()[QStringLiteral("decision")].toString(), QStringLiteral("reject"));
    EXPECT_EQ(adapter->openApprovals(), 0);
    // The user's late answer sends nothing more: the request was already answered.
    reader.all<RuntimeEvent::ApprovalRequested>().first().approval.reply(true);
    spinUntil([] { return false; }, 300);
    EXPECT_EQ(bodiesOf(reply).size(), 1);
}

TEST_F(OpenCodeAdapterTest, InterruptEndsTheTurnAndTellsTheServer)
{
    turns({QJsonArray{delivered(), event("session.text.delta", R"({"assistantMessageID": "m", "delta": "Working"})"), step("sleep", 30)}});
    make();
    EXPECT_TRUE(QCoro::waitFor(adapter->prepare(turn()))); // interrupt with no turn does nothing
    QCoro::waitFor(adapter->interrupt());
    EXPECT_FALSE(paths().contains(QStringLiteral("POST /api/session/ses_new1/interrupt")));
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return !reader.all<RuntimeEvent::ContentDelta>().isEmpty(); }));
    QCoro::waitFor(adapter->interrupt());
    ASSERT_TRUE(reader.waitEnd(5000));
    EXPECT_EQ(reader.error, std::nullopt);
    EXPECT_TRUE(paths().contains(QStringLiteral("POST /api/session/ses_new1/interrupt")));
    EXPECT_TRUE(adapter->server()->isRunning()); // the server stays for the next turn
}

TEST_F(OpenCodeAdapterTest, SteeringSendsAnotherPromptAndTheTurnWaitsForIt)
{
    // The first prompt's execution ends only once the steered prompt has arrived.
    turns({QJsonArray{delivered(), event("session.text.delta", R"({"assistantMessageID": "m", "delta": "a"})"), step("waitPrompts", 2), succeeded()},
           QJsonArray{delivered(), event("session.text.delta", R"({"assistantMessageID": "n", "delta": "b"})"), succeeded()}});
    make();
    const auto early = QCoro::waitFor(adapter->steer(QStringLiteral("too soon")));
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().description(), QStringLiteral("Vostrel has no running turn to steer."));
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return !reader.all<RuntimeEvent::ContentDelta>().isEmpty(); }));
    EXPECT_TRUE(QCoro::waitFor(adapter->steer(QStringLiteral("also the spam"))));
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_EQ(reader.error, std::nullopt);
    QString text;
    for (const auto &delta : reader.all<RuntimeEvent::ContentDelta>())
        text += delta.text;
    EXPECT_EQ(text, QStringLiteral("ab")); // the first prompt's end did not end the steered turn
    const auto prompts = bodiesOf(QStringLiteral("POST /api/session/ses_new1/prompt"));
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[1][QStringLiteral("text")].toString(), QStringLiteral("also the spam"));
    EXPECT_NE(prompts[0][QStringLiteral("id")], prompts[1][QStringLiteral("id")]);
}

TEST_F(OpenCodeAdapterTest, ServerFaultsEndTheTurnWithAClearFailure)
{
    struct Case { QJsonArray steps; QJsonObject extra; QString failure; };
    const QList<Case> cases{
        {QJsonArray{delivered(), event("session.execution.failed", R"({"error": {"message": "The model refused."}})")}, {}, QStringLiteral("The model refused.")},
        {QJsonArray{delivered(), step("close", true)}, {},
         QStringLiteral("Vostrel's local connection closed before the task finished. Send a message to resume.")},
        {QJsonArray{delivered(), step("sleep", 0.2), step("exit", true)}, {}, QString()},
        {QJsonArray{}, {{QStringLiteral("onEvents"), QJsonArray{step("flood", 17 * 1024 * 1024)}}},
         QStringLiteral("Vostrel's local tools sent an event too long to read. Please try again.")},
        {QJsonArray{}, {{QStringLiteral("createAnswer"), QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("bad-id")}}}}}},
         QStringLiteral("Vostrel could not start a local session.")},
        {QJsonArray{}, {{QStringLiteral("promptStatus"), 503}}, QStringLiteral("Vostrel's local tools returned an error (503). Please try again.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        turns({c.steps}, c.extra);
        make();
        TurnReader reader;
        runTurn(reader);
        ASSERT_TRUE(reader.error);
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(reader.error->description(), c.failure);
        }
        EXPECT_FALSE(reader.error->isCancelled());
        QCoro::waitFor(adapter->shutdown());
    }
}

TEST_F(OpenCodeAdapterTest, MalformedStreamLinesAreSkipped)
{
    turns({QJsonArray{step("raw", QStringLiteral("data: not json\n\n")), step("raw", QStringLiteral("data:{\"type\": 5}\n")),
                      step("raw", QStringLiteral("data: [1, 2]\r\n")), step("raw", QStringLiteral("id: 7\nevent: x\n: comment\n\n")),
                      step("raw", QStringLiteral("data: {\"type\": \"session.text.delta\",\n")),
                      step("raw", QStringLiteral("data: \"data\": {}}\n")),
                      step("raw", QStringLiteral("data:{\"type\":\"session.inbox.delivered\",\"data\":{\"sessionID\":\"ses_new1\",\"inboxID\":\"$PROMPT\"}}\r\n")),
                      event("session.text.delta", R"({"assistantMessageID": "m", "ordinal": "x", "delta": "ok"})"), succeeded()}});
    make();
    TurnReader reader;
    runTurn(reader);
    EXPECT_EQ(reader.error, std::nullopt);
    const auto deltas = reader.all<RuntimeEvent::ContentDelta>();
    ASSERT_EQ(deltas.size(), 1);
    EXPECT_EQ(deltas[0].itemId, QStringLiteral("m-text-0"));
}

TEST_F(OpenCodeAdapterTest, ShutdownDuringATurnStopsEverything)
{
    turns({QJsonArray{delivered(), event("session.text.delta", R"({"assistantMessageID": "m", "delta": "Working"})"), step("sleep", 30)}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return !reader.all<RuntimeEvent::ContentDelta>().isEmpty(); }));
    const pid_t pid = adapter->server()->processId();
    QCoro::waitFor(adapter->shutdown());
    ASSERT_TRUE(reader.waitEnd(5000));
    EXPECT_EQ(reader.error, std::nullopt);
    EXPECT_TRUE(paths().contains(QStringLiteral("POST /api/session/ses_new1/interrupt")));
    EXPECT_EQ(adapter->server(), nullptr);
    EXPECT_EQ(adapter->gateway(), nullptr);
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_EQ(adapter->sessionId(), QStringLiteral("ses_new1")); // kept for the next turn
}

TEST_F(OpenCodeAdapterTest, TheModelGatewayTakesOnlyChatCompletionsWithItsToken)
{
    script({});
    make();
    ASSERT_TRUE(QCoro::waitFor(adapter->prepare(turn())));
    LoopbackServer *route = adapter->gateway();
    ASSERT_TRUE(route && route->isListening());
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    auto ask = [&](const QByteArray &method, const QString &path, const QByteArray &token) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(route->port()).arg(path)));
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = network.sendCustomRequest(request, method, QByteArray(R"({"model":"m1"})"));
        spinUntil([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return std::pair{status, body};
    };
    const QByteArray token = route->token().toUtf8();
    EXPECT_EQ(ask("GET", QStringLiteral("/v1/chat/completions"), token).first, 404);
    EXPECT_EQ(ask("POST", QStringLiteral("/v1/models"), token).first, 404);
    EXPECT_EQ(ask("POST", QStringLiteral("/v1/chat/completions"), "wrong").first, 401);
    EXPECT_TRUE(gateway->calls.isEmpty());
    const auto [status, body] = ask("POST", QStringLiteral("/v1/chat/completions"), token);
    EXPECT_EQ(status, 502);
    EXPECT_TRUE(body.contains("Sign in to use Vostrel's models.")) << body.toStdString();
    ASSERT_EQ(gateway->calls.size(), 1);
    EXPECT_EQ(std::get<0>(gateway->calls[0]), QByteArray(R"({"model":"m1"})"));
    // Before any turn the route uses low effort and fast mode.
    EXPECT_EQ(std::get<1>(gateway->calls[0]), RuntimeEffort::low);
    EXPECT_TRUE(std::get<2>(gateway->calls[0]));
    // The configuration names this route and its key.
    const QJsonObject config = QJsonDocument::fromJson(adapter->server()->configuration().content()).object();
    const QJsonObject providerSettings = config[QStringLiteral("providers")][QStringLiteral("vostrel")][QStringLiteral("settings")].toObject();
    EXPECT_EQ(providerSettings[QStringLiteral("baseURL")].toString(), QStringLiteral("http://127.0.0.1:%1/v1").arg(route->port()));
    EXPECT_EQ(providerSettings[QStringLiteral("apiKey")].toString(), route->token());
}

TEST_F(OpenCodeAdapterTest, AMissingProgramOrBadFolderFailsTheTurnWithoutLaunching)
{
    host.openCodeExecutable = []() -> QCoro::Task<std::expected<OpenCodeExecutable, Failure>> {
        co_return std::unexpected(Failure::message(QStringLiteral("Vostrel's local tools aren't installed yet. Please try again.")));
    };
    make();
    TurnReader reader;
    runTurn(reader);
    ASSERT_TRUE(reader.error);
    EXPECT_EQ(reader.error->description(), QStringLiteral("Vostrel's local tools aren't installed yet. Please try again."));
    settings.agentId = QStringLiteral("../outside");
    make();
    const auto prepared = QCoro::waitFor(adapter->prepare(turn()));
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error().description(), invalidAgentFolderText());
    EXPECT_TRUE(requests().isEmpty());
}

} // namespace
