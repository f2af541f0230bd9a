#include "../adapters/fakeharness.h"
#include "../waiting.h"

#include "localruntime/opencode/opencodeserver.h"
#include "localruntime/processreaper.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <signal.h>

using namespace AgentRuntime;
using namespace LocalRuntime;
using LocalRuntimeTest::waitUntil;

namespace {

class OpenCodeServerTest : public ::testing::Test
{
protected:
    FakeHarnessHome home;
    ProcessReaper reaper;
    QString executable;
    std::unique_ptr<OpenCodeServer> server;

    void SetUp() override
    {
        home.install(QStringLiteral("opencode.py"), QStringLiteral("opencode"));
        executable = home.path(QStringLiteral(".local/bin/opencode"));
    }
    void TearDown() override
    {
        if (server)
            QCoro::waitFor(server->shutdown());
    }
    void script(const QJsonObject &s) { home.writeScript(QStringLiteral("opencode-script.json"), s); }
    QList<QJsonObject> log() const { return home.log(QStringLiteral("opencode-log.jsonl")); }
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &entry : log()) {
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
    void make(bool tools = false)
    {
        OpenCodeConfiguration::Inputs inputs;
        inputs.settings.agentId = QStringLiteral("a1");
        inputs.settings.models = {{QStringLiteral("m1"), QStringLiteral("Model")}};
        inputs.gateway = QUrl(QStringLiteral("http://127.0.0.1:9/v1"));
        inputs.apiKey = QStringLiteral("GATEWAY-KEY");
        inputs.workspace = home.path(QStringLiteral("agents/a1"));
        inputs.root = home.path(QStringLiteral("OpenCode"));
        if (tools)
            inputs.mcp = MCPEndpoint{QStringLiteral("http://127.0.0.1:9/mcp/a1"), QStringLiteral("TOOL-TOKEN")};
        auto configuration = OpenCodeConfiguration::make(inputs);
        ASSERT_TRUE(configuration);
        server = std::make_unique<OpenCodeServer>(*configuration, reaper);
    }
    OpenCodeResult<void> start() { return QCoro::waitFor(server->start(executable)); }
    QStringList startupLogs() const
    {
        return QDir(server->configuration().storage()).entryList({QStringLiteral("startup-*.log")}, QDir::Files);
    }
};

TEST_F(OpenCodeServerTest, StartsInTheAgentsFolderAndSignsEveryRequest)
{
    script({});
    make();
    const auto started = start();
    ASSERT_TRUE(started) << started.error().description().toStdString();
    ASSERT_TRUE(server->baseURL());
    EXPECT_EQ(server->baseURL()->host(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(server->isRunning());
    EXPECT_TRUE(startupLogs().isEmpty());

    const QJsonObject launch = log().first();
    EXPECT_EQ(launch[QStringLiteral("start")].toArray(),
              (QJsonArray{QStringLiteral("serve"), QStringLiteral("--hostname"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0")}));
    EXPECT_EQ(launch[QStringLiteral("cwd")].toString(), QDir(server->configuration().directory()).canonicalPath());
    EXPECT_EQ(launch[QStringLiteral("stdoutMode")].toInt(), 0600); // the start-up log holds the server's own words
    EXPECT_TRUE(launch[QStringLiteral("stdinIsNull")].toBool());
    EXPECT_TRUE(launch[QStringLiteral("hasPassword")].toBool());
    const QJsonObject env = launch[QStringLiteral("env")].toObject();
    EXPECT_EQ(env[QStringLiteral("VOSTREL_AGENT_TAG")].toString(), reaper.value());
    EXPECT_EQ(env[QStringLiteral("OPENCODE_CONFIG_CONTENT")].toString().toUtf8(), server->configuration().content());

    // Without tools start asks only whether the server answers.
    EXPECT_EQ(paths(), QStringList{QStringLiteral("GET /api/info")});

    JSONValue::Object body;
    body.insert(QStringLiteral("agent"), QStringLiteral("vostrel"));
    const auto created = QCoro::waitFor(server->request(QStringLiteral("api/session"), "POST", JSONValue(body)));
    ASSERT_TRUE(created);
    EXPECT_EQ((*created)[QStringLiteral("data")][QStringLiteral("id")].string(), QStringLiteral("ses_new1"));
    const auto missing = QCoro::waitFor(server->request(QStringLiteral("api/session/ses_gone"), "GET"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().httpStatus, 404);
    EXPECT_EQ(missing.error().description(), QStringLiteral("Vostrel's local tools returned an error (404). Please try again."));

    for (const QJsonObject &request : requests()) {
        EXPECT_TRUE(request[QStringLiteral("authorized")].toBool()) << request[QStringLiteral("path")].toString().toStdString();
        EXPECT_TRUE(request[QStringLiteral("directoryMatches")].toBool());
        EXPECT_EQ(request[QStringLiteral("contentType")].toString(), QStringLiteral("application/json"));
    }
    EXPECT_EQ(requests()[1][QStringLiteral("body")].toObject()[QStringLiteral("agent")].toString(), QStringLiteral("vostrel"));
}

TEST(OpenCodeServerAddress, OnlyANumericLoopbackAddressInTheFirstBytesCounts)
{
    struct Case { QByteArray output; std::optional<int> port; };
    const QList<Case> cases{
        {"booting\nwarming caches\nlistening on http://127.0.0.1:4321/ now\n", 4321},
        {"http://127.0.0.1:80", 80},
        {"http://localhost:4321\n", std::nullopt},
        {"http://0.0.0.0:4321\n", std::nullopt},
        {"http://127.0.0.1:\n", std::nullopt},
        {"http://127.0.0.1:99999\n", std::nullopt},
        {QByteArray(65536, 'x') + "http://127.0.0.1:4321\n", std::nullopt},
        {QByteArray(65530, 'x') + "http://127.0.0.1:4321\n", std::nullopt}, // cut by the window
        {QByteArray(65000, 'x') + "http://127.0.0.1:4321\n", 4321},
        {"\xff\xfe http://127.0.0.1:7\n", 7},
    };
    for (const Case &c : cases) {
        const auto found = OpenCodeServer::findAddress(c.output);
        EXPECT_EQ(found ? std::optional<int>(found->port()) : std::nullopt, c.port) << c.output.right(40).toStdString();
    }
}

TEST(OpenCodeServerTools, ReadyWhenNoServerIsPending)
{
    struct Case { const char *answer; bool ready; };
    for (const Case &c : {Case{R"({"data": []})", false}, Case{R"({"data": {}})", false}, Case{R"([])", false}, Case{"null", false},
                          Case{R"({"data": [{"status": {"status": "connected"}}, {"status": "pending"}, 3]})", true},
                          Case{R"({"data": [{"status": {"status": "failed"}}, {"status": {"status": "pending"}}]})", false}}) {
        const auto parsed = JSONValue::parse(QByteArray(c.answer));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(OpenCodeServer::toolsReadyIn(*parsed), c.ready) << c.answer;
    }
}

TEST_F(OpenCodeServerTest, WaitsForTheToolsUntilAStatusChangeSaysTheyConnected)
{
    const QJsonObject pending = QJsonDocument::fromJson(R"({"data": [{"name": "vostrel", "status": {"status": "pending"}}]})").object();
    const QJsonObject connected = QJsonDocument::fromJson(R"({"data": [{"name": "vostrel", "status": {"status": "connected"}}]})").object();
    script({{QStringLiteral("mcp"), QJsonArray{pending, pending, connected}},
            {QStringLiteral("onEvents"), QJsonArray{QJsonObject{{QStringLiteral("sleep"), 0.2}},
                                                    QJsonObject{{QStringLiteral("raw"), QStringLiteral("data: {\"type\":\"server.heartbeat\"}\n\n")}},
                                                    QJsonObject{{QStringLiteral("raw"), QStringLiteral("data: {\"type\":\"mcp.status.changed\"}\n\n")}},
                                                    QJsonObject{{QStringLiteral("sleep"), 0.2}},
                                                    QJsonObject{{QStringLiteral("raw"), QStringLiteral("event: mcp.status.changed\n")}}}}});
    make(true);
    ASSERT_TRUE(server->configuration().hasTools());
    const auto started = start();
    ASSERT_TRUE(started) << started.error().description().toStdString();
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("GET /api/info"), QStringLiteral("GET /api/event"), QStringLiteral("GET /api/mcp"),
                                    QStringLiteral("GET /api/mcp"), QStringLiteral("GET /api/mcp")}));
}

TEST_F(OpenCodeServerTest, AnEventStreamThatEndsLetsTheStartSucceed)
{
    script({{QStringLiteral("mcp"), QJsonArray{QJsonObject{{QStringLiteral("data"), QJsonArray{}}}}},
            {QStringLiteral("onEvents"), QJsonArray{QJsonObject{{QStringLiteral("close"), true}}}}});
    make(true);
    EXPECT_TRUE(start());
    EXPECT_EQ(paths().count(QStringLiteral("GET /api/mcp")), 1);
}

TEST_F(OpenCodeServerTest, AStartThatFailsSaysWhyAndLeavesNoLog)
{
    struct Case { QJsonObject script; QString text; std::optional<int> status; };
    const QList<Case> cases{
        {{{QStringLiteral("infoStatus"), 401}}, QStringLiteral("Vostrel's local tools returned an error (401). Please try again."), 401},
    };
    for (const Case &c : cases) {
        script(c.script);
        make();
        const auto started = start();
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().description(), c.text);
        EXPECT_EQ(started.error().httpStatus, c.status);
        EXPECT_TRUE(startupLogs().isEmpty());
        QCoro::waitFor(server->shutdown());
        EXPECT_FALSE(server->hasProcess());
    }
    make();
    const auto missing = QCoro::waitFor(server->start(home.path(QStringLiteral("no-such-program"))));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().failure.kind, Failure::Kind::system);
    EXPECT_TRUE(startupLogs().isEmpty());
}

TEST_F(OpenCodeServerTest, AChildThatEndsFailsTheStartEvenAfterPrintingItsAddress)
{
    Platform::ScopedManualClock clock;
    script({{QStringLiteral("exitAtOnce"), true}});
    make();
    auto task = server->start(executable);
    // It prints its address and ends; wait until it is a zombie nobody has reaped yet.
    const pid_t pid = server->processId();
    ASSERT_TRUE(waitUntil([pid]() {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
    }));
    ASSERT_TRUE(LocalRuntimeTest::advanceUntil(clock.clock(), [&]() { return task.isReady(); }, std::chrono::milliseconds(100), 600));
    const auto started = QCoro::waitFor(task);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().description(), OpenCodeServer::couldNotStartText());
    EXPECT_FALSE(server->isRunning());
    EXPECT_TRUE(startupLogs().isEmpty());
}

TEST_F(OpenCodeServerTest, AnAddressBeyondTheFirstBytesIsNeverFoundAndTheStartTimesOut)
{
    Platform::ScopedManualClock clock;
    script({{QStringLiteral("preambleBytes"), 70000}});
    make();
    auto task = server->start(executable);
    // Let the child print everything before the clock moves.
    ASSERT_TRUE(waitUntil([&]() { return !log().isEmpty(); }));
    LocalRuntimeTest::spin(300);
    ASSERT_TRUE(LocalRuntimeTest::advanceUntil(clock.clock(), [&]() { return task.isReady(); }, std::chrono::milliseconds(100), 600));
    const auto started = QCoro::waitFor(task);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().description(), OpenCodeServer::startTimeoutText());
    EXPECT_TRUE(server->isRunning()); // the owner ends it
    EXPECT_TRUE(startupLogs().isEmpty());
    bool done = false;
    [](OpenCodeServer *s, bool *flag) -> QCoro::Task<void> {
        auto stopping = s->shutdown();
        co_await stopping;
        *flag = true;
    }(server.get(), &done);
    ASSERT_TRUE(LocalRuntimeTest::advanceUntil(clock.clock(), [&]() { return done; }));
    EXPECT_FALSE(server->hasProcess());
}

TEST_F(OpenCodeServerTest, ShutdownKillsAChildThatIgnoresTheTerminationSignal)
{
    script({{QStringLiteral("ignoreTerm"), true}});
    make();
    ASSERT_TRUE(start());
    const pid_t pid = server->processId();
    ASSERT_GT(pid, 0);
    QCoro::waitFor(server->shutdown());
    EXPECT_FALSE(server->hasProcess());
    EXPECT_NE(::kill(pid, 0), 0); // gone and reaped
    // The session is spent: nothing more reaches the server.
    const auto after = QCoro::waitFor(server->request(QStringLiteral("api/info"), "GET"));
    ASSERT_FALSE(after);
    EXPECT_TRUE(after.error().isCancelled());
}

TEST_F(OpenCodeServerTest, CallsBeforeTheAddressIsKnownSayTheServerIsNotRunning)
{
    make();
    const auto answer = QCoro::waitFor(server->request(QStringLiteral("api/info"), "GET"));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().description(), OpenCodeServer::notRunningText());
    const auto events = QCoro::waitFor(server->events());
    ASSERT_FALSE(events);
    EXPECT_EQ(events.error().description(), OpenCodeServer::notRunningText());
    QCoro::waitFor(server->shutdown()); // never started: only the session ends
    EXPECT_FALSE(server->hasProcess());
}

} // namespace
