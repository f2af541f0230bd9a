#include "localruntime/runtimehost.h"
#include "localruntime/usage/harnessusage.h"

#include "localruntime/install/httpsfake.h"
#include "localruntime/waiting.h"
#include "support/tempdir.h"

#include "platform/clock.h"
#include "platform/secretstore.h"
#include "runtime/runtimeharness.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace LocalRuntime;
using namespace LocalRuntimeTest;
using AgentRuntime::RuntimeHarness;

namespace {

QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Scripted harness programs in a private HOME; Cursor's dashboard on an HTTPS fake.
class UsageExchangeTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dashboard.isListening());
        m_oldPath = qgetenv("PATH");
        m_oldHome = qgetenv("HOME");
        m_oldTemp = qgetenv("TMPDIR");
        for (const char *folder : {"home/.local/bin", "tmp"})
            QDir().mkpath(path(folder));
        qputenv("HOME", path("home").toUtf8());
        qputenv("TMPDIR", path("tmp").toUtf8());
        qputenv("PATH", "/usr/bin:/bin");
        host = std::make_unique<RuntimeHost>(path("base"), nullptr, nullptr);
        host->vendorClient().setSslConfiguration(HttpsFake::clientConfiguration());
        VendorHosts hosts;
        hosts.cursorDashboard = dashboard.host();
        host->setVendorHosts(hosts);
        host->setCursorTokenStore(&tokens);
    }
    void TearDown() override
    {
        host.reset();
        qputenv("PATH", m_oldPath);
        qputenv("HOME", m_oldHome);
        qputenv("TMPDIR", m_oldTemp);
    }
    void fake(const QString &name, const QByteArray &body)
    {
        QFile file(path("home/.local/bin/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\necho \"$*\" >> \"$HOME/calls\"\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray read(const QString &name)
    {
        QFile in(path(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    std::expected<HarnessUsage, Failure> usage(RuntimeHarness harness)
    {
        auto task = host->usage(harness);
        EXPECT_TRUE(finishes(task, std::chrono::seconds(60)));
        return resultOf(task);
    }
    void storeToken(const QByteArray &token)
    {
        bool stored = false;
        tokens.write("cursor-user", token, host.get(), [&](auto) { stored = true; });
        ASSERT_TRUE(waitUntil([&]() { return stored; }));
    }

    HttpsFake dashboard;
    Platform::SecretStore tokens{"cursor-access-token", Platform::SecretStore::Mode::MemoryOnly};
    std::unique_ptr<RuntimeHost> host;

private:
    QByteArray m_oldPath, m_oldHome, m_oldTemp;
};

// A Claude Code that answers its status and, in stream mode, each control request by its id.
const QByteArray claudeBody = R"(case "$1" in
auth) echo "$STATUS_JSON"; exit 0 ;;
esac
while IFS= read -r line; do
  echo "$line" >> "$HOME/requests"
  case "$line" in
  *'"subtype":"initialize"'*) echo '{"type":"control_response","response":{"request_id":"initialize","subtype":"success","response":{}}}' ;;
  *'"subtype":"get_usage"'*) echo "$USAGE_JSON" ;;
  esac
done)";

} // namespace

TEST_F(UsageExchangeTest, ClaudeCodeAnswersItsUsageThroughTwoControlRequests)
{
    fake("claude", "STATUS_JSON='{\"loggedIn\":true,\"subscriptionType\":\"pro\"}'\n"
                   "USAGE_JSON='{\"type\":\"control_response\",\"response\":{\"request_id\":\"get_usage\",\"subtype\":\"success\","
                   "\"response\":{\"subscription_type\":\"max\",\"rate_limits\":{\"seven_day\":{\"utilization\":30,\"resets_at\":60}}}}}'\n"
                   + claudeBody);
    const auto answer = usage(RuntimeHarness::claudeCode);
    ASSERT_TRUE(answer) << answer.error().text.toStdString();
    EXPECT_EQ(*answer, (HarnessUsage{"Claude Max", {{"seven_day", "Weekly", 30, Platform::Date::fromSecondsSinceEpoch(60)}}, std::nullopt}));
    EXPECT_EQ(read("home/calls"), "auth status --json\n"
                                  "--print --input-format stream-json --output-format stream-json --verbose --no-session-persistence "
                                  "--safe-mode --strict-mcp-config --mcp-config {\"mcpServers\":{}} --tools \n");
    const QList<QByteArray> requests = read("home/requests").split('\n');
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0], R"({"request":{"subtype":"initialize"},"request_id":"initialize","type":"control_request"})");
    EXPECT_EQ(requests[1], R"({"request":{"subtype":"get_usage"},"request_id":"get_usage","type":"control_request"})");
}

TEST_F(UsageExchangeTest, ClaudeCodeSignInAndReplyProblemsAnswerNotes)
{
    struct Case
    {
        const char *name;
        QByteArray script;
        HarnessUsage expected;
        bool secondRun;
    };
    const QString couldNotLoad = QStringLiteral("Couldn\u2019t load Claude Code usage. Check its sign-in and version.");
    const Case cases[] = {
        {"loggedIn as text", "STATUS_JSON='{\"loggedIn\":\"true\"}'\n" + claudeBody,
         {"Not signed in", {}, QStringLiteral("Sign in to Claude Code to view your plan and usage.")}, false},
        {"not json", "STATUS_JSON='Logged in'\n" + claudeBody,
         {"Not signed in", {}, QStringLiteral("Sign in to Claude Code to view your plan and usage.")}, false},
        {"api billing", "STATUS_JSON='{\"loggedIn\":true,\"subscriptionType\":null}'\n" + claudeBody,
         {"API / external provider", {}, QStringLiteral("Subscription limits aren\u2019t available for this billing method.")}, false},
        {"exits at once", "[ \"$1\" = auth ] && echo '{\"loggedIn\":true,\"subscriptionType\":\"pro\"}'; exit 2",
         {"Claude Pro", {}, couldNotLoad}, true},
        {"old version",
         "STATUS_JSON='{\"loggedIn\":true,\"subscriptionType\":\"pro\"}'\nUSAGE_JSON='{\"type\":\"control_response\",\"response\":"
         "{\"request_id\":\"get_usage\",\"subtype\":\"error\",\"error\":\"unknown\"}}'\n" + claudeBody,
         {"Claude Pro", {}, QStringLiteral("Update Claude Code to read usage here.")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("home/calls"));
        QFile::remove(path("home/requests"));
        fake("claude", c.script);
        EXPECT_EQ(usage(RuntimeHarness::claudeCode), c.expected);
        EXPECT_EQ(read("home/calls").count('\n'), c.secondRun ? 2 : 1);
    }
}

TEST_F(UsageExchangeTest, MissingProgramsAndTheOwnHarnessAreUnavailable)
{
    EXPECT_EQ(usage(RuntimeHarness::vostrel), std::unexpected(Failure::message("Vostrel is unavailable. Check its installation and sign-in.")));
    EXPECT_EQ(usage(RuntimeHarness::codex), std::unexpected(Failure::message("Codex is unavailable. Check its installation and sign-in.")));
    EXPECT_EQ(usage(RuntimeHarness::cursor), std::unexpected(Failure::message("Cursor is unavailable. Check its installation and sign-in.")));
}

TEST_F(UsageExchangeTest, CodexReadsItsAccountAndWeeklyLimitsFromTheAppServer)
{
    // Answers by method, echoing the request's id; the rate limits fail when asked to.
    fake("codex", R"SH(while IFS= read -r line; do
  echo "$line" >> "$HOME/requests"
  id=$(printf %s "$line" | sed -n 's/.*"id":"\([0-9]*\)".*/\1/p')
  case "$line" in
  *'"method":"initialize"'*) echo "{\"id\":\"$id\",\"result\":{}}" ;;
  *'"method":"account/read"'*) echo "{\"id\":\"$id\",\"result\":{\"account\":{\"type\":\"chatgpt\",\"planType\":\"plus\"}}}" ;;
  *'"method":"account/rateLimits/read"'*)
    if [ -e "$HOME/limits-fail" ]; then echo "{\"id\":\"$id\",\"error\":{\"code\":-1,\"message\":\"no\"}}";
    else echo "{\"id\":\"$id\",\"result\":{\"rateLimits\":{\"secondary\":{\"windowDurationMins\":10080,\"usedPercent\":64,\"resetsAt\":120}}}}"; fi ;;
  esac
done)SH");
    const auto answer = usage(RuntimeHarness::codex);
    ASSERT_TRUE(answer) << answer.error().text.toStdString();
    EXPECT_EQ(*answer, (HarnessUsage{"ChatGPT Plus", {{"codex.secondary", "Weekly", 64, Platform::Date::fromSecondsSinceEpoch(120)}}, std::nullopt}));
    EXPECT_EQ(read("home/calls"), "app-server\n");
    const QByteArray requests = read("home/requests");
    EXPECT_TRUE(requests.contains(R"("id":"3","method":"account/rateLimits/read")")) << requests.constData();
    EXPECT_TRUE(requests.contains(R"("method":"initialized")"));
    EXPECT_TRUE(requests.contains(R"("params":{"refreshToken":false})"));
    EXPECT_FALSE(requests.contains("jsonrpc"));

    QFile(path("home/limits-fail")).open(QIODevice::WriteOnly);
    // Without a rate-limit answer only the note remains; without an app server the failure passes on.
    EXPECT_EQ(usage(RuntimeHarness::codex),
              (HarnessUsage{"ChatGPT Plus", {}, QStringLiteral("Codex isn\u2019t reporting weekly usage right now. Reopen to retry, or check your CLI sign-in.")}));
    fake("codex", "exit 0");
    const auto gone = usage(RuntimeHarness::codex);
    ASSERT_FALSE(gone);
    // The lost connection or the failed write, as the lower layer reports it.
    EXPECT_TRUE(gone.error().kind == Failure::Kind::rpc || gone.error().kind == Failure::Kind::system) << gone.error().text.toStdString();
}

TEST_F(UsageExchangeTest, AClaudeCodeThatNeverAnswersTheUsageRequestTimesOutWithANote)
{
    fake("claude", "STATUS_JSON='{\"loggedIn\":true,\"subscriptionType\":\"pro\"}'\nUSAGE_JSON=''\n" + claudeBody);
    Platform::ScopedManualClock clock;
    auto task = host->usage(RuntimeHarness::claudeCode);
    // Real time for the programs to run; the clock moves a second per turn.
    for (int i = 0; i < 600 && !task.isReady(); ++i) {
        spin(20);
        clock->advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(resultOf(task), (HarnessUsage{"Claude Pro", {}, QStringLiteral("Couldn\u2019t load Claude Code usage. Check its sign-in and version.")}));
    EXPECT_TRUE(read("home/requests").contains(R"("request_id":"get_usage")"));
}

// The answer does not wait for the child to end, and ending it leaves nothing behind even when
// the clock that times its stages goes away first (under LeakSanitizer a stranded stop shows).
TEST_F(UsageExchangeTest, TheChildEndsAfterTheAnswerEvenWhenItsClockGoesAwayFirst)
{
    // After its input ends the child writes its process id, then stays until told to leave.
    fake("claude", "STATUS_JSON='{\"loggedIn\":true,\"subscriptionType\":\"pro\"}'\nUSAGE_JSON='{\"type\":\"control_response\","
                   "\"response\":{\"request_id\":\"get_usage\",\"subtype\":\"error\"}}'\n"
                   + claudeBody + "\necho $$ > \"$HOME/input-ended\"\nwhile [ ! -e \"$HOME/leave\" ]; do sleep 0.05; done");
    pid_t child = 0;
    {
        Platform::ScopedManualClock clock;
        auto task = host->usage(RuntimeHarness::claudeCode);
        // Real time for the programs to run; the clock creeps, far from any time-out.
        for (int i = 0; i < 6000 && !task.isReady(); ++i) {
            spin(10);
            clock->advance(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(task.isReady());
        EXPECT_EQ(resultOf(task), (HarnessUsage{"Claude Pro", {}, QStringLiteral("Update Claude Code to read usage here.")}));
        ASSERT_TRUE(waitUntil([&]() { return read("home/input-ended").endsWith('\n'); }));
        child = pid_t(read("home/input-ended").trimmed().toInt());
        ASSERT_GT(child, 0);
        EXPECT_EQ(::kill(child, 0), 0) << "the answer came while the child was still there";
    }
    QFile(path("home/leave")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitUntil([&]() { return ::kill(child, 0) != 0; }));
}

TEST_F(UsageExchangeTest, CursorSendsTheStoredTokenOnlyInItsRequestHeader)
{
    const QByteArray endpoint = "/aiserver.v1.DashboardService/GetCurrentPeriodUsage";
    fake("cursor-agent", R"(echo '{"userEmail":"a@b.c","subscriptionTier":"pro"}')");
    dashboard.answer(endpoint, {200, R"({"planUsage": {"limit": 2000, "includedSpend": 500}, "billingCycleEnd": "86400000"})", {}});
    const QByteArray token = "tok-" + QByteArray::number(qHash(path("x")));
    storeToken(token + "\n");
    QtMessageHandler old = qInstallMessageHandler(recordMessage);
    g_messages.clear();
    const auto answer = usage(RuntimeHarness::cursor);
    qInstallMessageHandler(old);
    ASSERT_TRUE(answer) << answer.error().text.toStdString();
    EXPECT_EQ(*answer, (HarnessUsage{"Cursor Pro", {{"cursor.monthly", "Monthly", 25, Platform::Date::fromSecondsSinceEpoch(86400)}}, std::nullopt}));
    ASSERT_EQ(dashboard.count(endpoint), 1);
    const HttpsFake::Request &request = dashboard.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "{}");
    EXPECT_TRUE(request.head.contains(QByteArray("Authorization: Bearer " + token + "\r\n"))) << request.head.constData();
    EXPECT_TRUE(request.head.contains("Connect-Protocol-Version: 1\r\n"));
    EXPECT_TRUE(request.head.contains("x-cursor-client-type: cli\r\n"));
    EXPECT_TRUE(request.head.contains("Content-Type: application/json\r\n"));
    // Only the account command ran; the token was never a child's output in a file.
    EXPECT_EQ(read("home/calls"), "about --format json\n");
    for (const QString &message : g_messages)
        EXPECT_FALSE(message.toUtf8().contains(token)) << message.toStdString();
    QDirIterator files(path("tmp"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(token)) << file.fileName().toStdString();
    }
}

TEST_F(UsageExchangeTest, CursorWithoutAccountTokenOrAcceptedRequestIsUnavailable)
{
    const QByteArray endpoint = "/aiserver.v1.DashboardService/GetCurrentPeriodUsage";
    const auto unavailable = std::unexpected(Failure::message("Cursor is unavailable. Check its installation and sign-in."));
    dashboard.answer(endpoint, {401, "{}", {}});

    fake("cursor-agent", R"(echo '{"userEmail":""}')");
    storeToken("token");
    EXPECT_EQ(usage(RuntimeHarness::cursor), unavailable);

    fake("cursor-agent", R"(echo '{"userEmail":"a@b.c"}')");
    storeToken(" \n");
    EXPECT_EQ(usage(RuntimeHarness::cursor), unavailable);
    EXPECT_EQ(dashboard.count(endpoint), 0);

    storeToken("token");
    EXPECT_EQ(usage(RuntimeHarness::cursor), unavailable);
    EXPECT_EQ(dashboard.count(endpoint), 1);

    // A body that is no usage answers a note with the plain plan, not a failure.
    dashboard.answer(endpoint, {200, "[]", {}});
    EXPECT_EQ(usage(RuntimeHarness::cursor),
              (HarnessUsage{"Cursor", {}, QStringLiteral("Cursor isn\u2019t reporting usage for this plan. Reopen to retry.")}));
}
