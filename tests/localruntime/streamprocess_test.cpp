#include "localruntime/processreaper.h"
#include "localruntime/streamprocess.h"

#include "support/tempdir.h"
#include "waiting.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using LocalRuntime::JSONValue;
using LocalRuntime::StreamProcess;
using namespace LocalRuntimeTest;

namespace {

class StreamProcessTest : public TempDirTest
{
protected:
    std::unique_ptr<StreamProcess> shell(const QString &script)
    {
        return std::make_unique<StreamProcess>(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script},
                                               LocalRuntime::Environment{{"PATH", "/usr/bin:/bin"}}, tempDir.path(),
                                               reaper);
    }

    // Every message until the stream ends.
    static std::vector<JSONValue> drain(StreamProcess &process)
    {
        std::vector<JSONValue> all;
        auto messages = process.messages();
        while (true) {
            auto next = messages.next();
            if (!finishes(next))
                break;
            auto value = resultOf(next);
            if (!value)
                break;
            all.push_back(*value);
        }
        return all;
    }

    static bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

    LocalRuntime::ProcessReaper reaper;
};

} // namespace

TEST_F(StreamProcessTest, DeliversObjectsOnlyOnceTheirLineEndsAndInOrder)
{
    auto process = shell(R"(printf '{"a":'; sleep 0.2; printf '1}\n{"n":1}\n{"n":2}\n{"n":3}\n')");
    ASSERT_TRUE(process->start().has_value());
    const auto messages = drain(*process);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0][QStringLiteral("a")].number(), 1.0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(messages[i][QStringLiteral("n")].number(), double(i));
}

TEST_F(StreamProcessTest, LinesThatAreNotObjectsBecomeTheDiagnostic)
{
    struct Case
    {
        const char *script;
        std::optional<QString> diagnostic;
        std::size_t messages;
    };
    const Case cases[] = {
        {R"(echo 42)", QStringLiteral("42"), 0},
        {R"(echo '"text"')", QStringLiteral("\"text\""), 0},
        {R"(echo '[1,2]')", QStringLiteral("[1,2]"), 0},
        {R"(echo null)", QStringLiteral("null"), 0},
        // A blank line changes nothing.
        {R"(echo first; echo '   '; echo '{}')", QStringLiteral("first"), 1},
        // Later lines win, from either stream, trimmed.
        {R"(echo plain; sleep 0.2; echo '  word  ' >&2; sleep 0.2)", QStringLiteral("word"), 0},
        // Lines ending in CR LF still parse; as diagnostics they are trimmed.
        {R"(printf '{"x":1}\r\nbroken\r\n')", QStringLiteral("broken"), 1},
        // Invalid UTF-8 shows as the replacement character.
        {R"(printf 'a\377b\n')", QStringLiteral("a\uFFFDb"), 0},
        // A last stdout object without a line feed still arrives; a last stderr fragment is no line.
        {R"(echo kept >&2; printf 'tail' >&2; printf '{"end":true}')", QStringLiteral("kept"), 1},
    };
    for (const Case &c : cases) {
        auto process = shell(QString::fromUtf8(c.script));
        ASSERT_TRUE(process->start().has_value());
        EXPECT_EQ(drain(*process).size(), c.messages) << c.script;
        ASSERT_TRUE(waitUntil([&]() { return !process->isRunning(); }));
        spin(100); // stderr is read on its own thread
        EXPECT_EQ(process->diagnostic(), c.diagnostic) << c.script;
    }
}

TEST_F(StreamProcessTest, ChildEnvironmentCarriesTheReapersTag)
{
    auto process = shell(R"(printf '{"tag":"%s"}\n' "$VOSTREL_AGENT_TAG")");
    ASSERT_TRUE(process->start().has_value());
    const auto messages = drain(*process);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][QStringLiteral("tag")].string(), reaper.value());
    EXPECT_EQ(process->environment().value("VOSTREL_AGENT_TAG"), reaper.value());
}

TEST_F(StreamProcessTest, StreamEndsSoonAfterTheChildExitsEvenWhenAGrandchildHoldsItsOutput)
{
    auto process = shell(R"(sleep 30 & printf '{"pid":%d}\n' $!)");
    ASSERT_TRUE(process->start().has_value());
    QElapsedTimer timer;
    timer.start();
    const auto messages = drain(*process);
    ASSERT_EQ(messages.size(), 1u);
    const pid_t grandchild = pid_t(*messages[0][QStringLiteral("pid")].number());
    EXPECT_TRUE(alive(grandchild));
    EXPECT_GE(timer.elapsed(), 1500); // the two seconds after the exit, not the grandchild's end
    ::kill(grandchild, SIGKILL);
}

TEST_F(StreamProcessTest, StopEndsAChildThatLeavesWhenItsInputEndsWithoutSignals)
{
    const QString marker = path("signalled");
    auto process = shell(QStringLiteral("trap 'touch %1; exit 1' TERM; cat >/dev/null").arg(marker));
    ASSERT_TRUE(process->start().has_value());
    auto stop = process->stop();
    ASSERT_TRUE(finishes(stop));
    EXPECT_FALSE(process->isRunning());
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(process->messages().isFinished());
}

TEST_F(StreamProcessTest, StopKillsAChildThatIgnoresTerminate)
{
    auto process = shell(R"(trap '' TERM; exec 0<&-; while :; do sleep 0.1; done)");
    ASSERT_TRUE(process->start().has_value());
    const pid_t pid = process->processId();
    QElapsedTimer timer;
    timer.start();
    auto stop = process->stop();
    ASSERT_TRUE(finishes(stop));
    EXPECT_GE(timer.elapsed(), 2900); // 1.5 s for end of input, 1.5 s after SIGTERM
    EXPECT_FALSE(process->isRunning());
    EXPECT_FALSE(alive(pid));
}

TEST_F(StreamProcessTest, AGroupLeaderIsSignalledWithItsGroup)
{
    auto process = std::make_unique<StreamProcess>(
        QStringLiteral("/usr/bin/setsid"),
        QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                    QStringLiteral(R"(sleep 60 & printf '{"pid":%d}\n' $!; exec 0<&-; trap '' TERM; wait)")},
        LocalRuntime::Environment{{"PATH", "/usr/bin:/bin"}}, tempDir.path(), reaper);
    ASSERT_TRUE(process->start().has_value());
    auto next = process->messages().next();
    ASSERT_TRUE(finishes(next));
    const auto first = resultOf(next);
    ASSERT_TRUE(first.has_value());
    const pid_t grandchild = pid_t(*(*first)[QStringLiteral("pid")].number());
    ASSERT_EQ(::getpgid(grandchild), process->processId());
    auto stop = process->stop();
    ASSERT_TRUE(finishes(stop));
    EXPECT_TRUE(waitUntil([&]() { return !alive(grandchild); }, std::chrono::seconds(10)));
}

TEST_F(StreamProcessTest, StoppingInTheBackgroundRunsTheSameStagesWithNobodyHoldingTheProcess)
{
    Platform::ScopedManualClock clock;
    const QString marker = path("terminated");
    auto process = shell(
        QStringLiteral("trap 'touch %1' TERM; echo '{\"ready\":1}'; exec 0<&-; while :; do sleep 0.05; done").arg(marker));
    ASSERT_TRUE(process->start().has_value());
    const pid_t pid = process->processId();
    const auto messages = process->messages();
    auto ready = messages.next(); // the trap is set
    ASSERT_TRUE(finishes(ready));
    process->stopInBackground();
    process.reset();
    clock->advance(std::chrono::milliseconds(1600)); // end of input was not enough: SIGTERM
    ASSERT_TRUE(waitUntil([&]() { return QFile::exists(marker); }));
    EXPECT_TRUE(alive(pid));
    clock->advance(std::chrono::milliseconds(1500)); // SIGTERM was not enough: SIGKILL
    EXPECT_TRUE(waitUntil([&]() { return !alive(pid); }));
    EXPECT_TRUE(advanceUntil(clock.clock(), [&]() { return messages.isFinished(); }));
}

TEST_F(StreamProcessTest, StoppingAChildThatNeverStartedReturnsAtOnce)
{
    auto process = shell(QStringLiteral("true"));
    auto stop = process->stop();
    ASSERT_TRUE(finishes(stop, std::chrono::seconds(5)));
    EXPECT_TRUE(process->messages().isFinished());
}

TEST_F(StreamProcessTest, LaunchFailureIsReported)
{
    StreamProcess process(path("missing-program"), {}, {}, tempDir.path(), reaper);
    const auto started = process.start();
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().kind, LocalRuntime::Failure::Kind::system);
    EXPECT_TRUE(started.error().text.contains("missing-program"));
    EXPECT_FALSE(process.isRunning());
}

TEST_F(StreamProcessTest, WritingToADeadChildFailsInsteadOfEndingTheApplication)
{
    auto process = shell(QStringLiteral("exec 0<&-; exit 0"));
    ASSERT_TRUE(process->start().has_value());
    ASSERT_TRUE(waitUntil([&]() { return !process->isRunning(); }));
    bool failed = false;
    // The pipe may take a write or two before the reader's end counts as gone.
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !process->writeLine(JSONValue(JSONValue::Object{{QStringLiteral("n"), i}})).has_value();
    EXPECT_TRUE(failed);
}

TEST_F(StreamProcessTest, WritesOneCompactLinePerObject)
{
    auto process = shell(QStringLiteral("head -n 2 > %1").arg(path("input")));
    ASSERT_TRUE(process->start().has_value());
    ASSERT_TRUE(process->writeLine(JSONValue(JSONValue::Object{{QStringLiteral("url"), QStringLiteral("a/b")}})).has_value());
    ASSERT_TRUE(process->writeLine(JSONValue(JSONValue::Object{{QStringLiteral("n"), 2}})).has_value());
    ASSERT_TRUE(waitUntil([&]() { return !process->isRunning(); }));
    QFile file(path("input"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{\"url\":\"a/b\"}\n{\"n\":2}\n");
}

TEST_F(StreamProcessTest, AnEndlessLineEndsTheChildWithAClearDiagnostic)
{
    auto process = shell(QStringLiteral("echo '{\"before\":1}'; while :; do printf '%01000d' 0; done"));
    ASSERT_TRUE(process->start().has_value());
    const auto messages = drain(*process);
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_TRUE(waitUntil([&]() { return !process->isRunning(); }));
    EXPECT_EQ(process->diagnostic(), QStringLiteral("The agent sent a line longer than 16 MB."));
}
