#include "ZuvedovIdovev/terminal/terminalcapabilities.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace ZuvedovIdovev;

// The background probe against a real pseudo-terminal: the test plays the terminal on the
// master side; the probe runs in a child whose controlling terminal is the slave side.
namespace {

enum Flags { answeredDark = 1, answeredLight = 2, modesChanged = 4, inputLeft = 8, stopped = 16 };

int probeOutcome(double timeout)
{
    const auto answer = TerminalCapabilities::queryBackgroundOSC11(timeout);
    if (!answer)
        return 0;
    return *answer == TerminalBackground::light ? answeredLight : answeredDark;
}

// In the child: run the probe, then report whether the modes came back and whether any byte
// was left for the next reader of the terminal.
[[noreturn]] void child(double timeout, bool background)
{
    termios before{};
    ::tcgetattr(STDIN_FILENO, &before);
    int code = 0;
    if (background) {
        const pid_t probe = ::fork();
        if (probe == 0) {
            ::setpgid(0, 0);
            ::_exit(probeOutcome(timeout));
        }
        ::setpgid(probe, probe);
        int status = 0;
        ::waitpid(probe, &status, WUNTRACED);
        if (WIFSTOPPED(status)) {
            ::kill(probe, SIGKILL);
            ::waitpid(probe, &status, 0);
            ::_exit(stopped);
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 64;
    } else {
        code = probeOutcome(timeout);
    }
    termios after{};
    ::tcgetattr(STDIN_FILENO, &after);
    if (after.c_lflag != before.c_lflag || after.c_iflag != before.c_iflag || after.c_cc[VMIN] != before.c_cc[VMIN]
        || after.c_cc[VTIME] != before.c_cc[VTIME])
        code |= modesChanged;
    // Read whatever a shell would now get as typed input, without waiting for a line end.
    termios raw = after;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    pollfd entry{STDIN_FILENO, POLLIN, 0};
    if (::poll(&entry, 1, 400) > 0) {
        char c;
        if (::read(STDIN_FILENO, &c, 1) == 1)
            code |= inputLeft;
    }
    ::_exit(code);
}

struct ProbeRun
{
    int code = -1;
    QByteArray written; // what the probe wrote to the terminal
    qint64 elapsedMs = 0;
};

// Plays the terminal: once the query has arrived, `answer` writes replies to the master.
ProbeRun run(double timeout, const std::function<void(int master)> &answer, bool background = false)
{
    ProbeRun result;
    int master = -1;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return result;
    if (pid == 0)
        child(timeout, background);
    bool answered = false;
    int status = 0;
    bool exited = false;
    while (!exited && clock.elapsed() < 20000) {
        pollfd entry{master, POLLIN, 0};
        if (::poll(&entry, 1, 20) > 0) {
            char buffer[256];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0)
                result.written.append(buffer, got);
        }
        if (!answered && result.written.contains("\x1b]11;?\x1b\\")) {
            answered = true;
            answer(master);
        }
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    result.elapsedMs = clock.elapsed();
    ::close(master);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void send(int master, const char *bytes) { [[maybe_unused]] auto n = ::write(master, bytes, strlen(bytes)); }
void pause(int ms) { ::usleep(useconds_t(ms) * 1000); }

} // namespace

TEST(TerminalProbe, ReadsTheAnswerAndLeavesTheTerminalAsItWas)
{
    const struct
    {
        const char *reply;
        int code;
    } cases[] = {{"\x1b]11;rgb:ffff/ffff/ffff\x07\x1b[?62;22c", answeredLight},
                 {"\x1b]11;rgb:1e1e/1e1e/2e2e\x1b\\\x1b[?1;2c", answeredDark},
                 {"\x1b]11;rgb:ffff/ffff\x07\x1b[?62c", 0}};
    for (const auto &c : cases) {
        const ProbeRun r = run(10, [&](int master) { send(master, c.reply); });
        EXPECT_EQ(r.code, c.code) << c.reply;
        EXPECT_TRUE(r.written.contains("\x1b]11;?\x1b\\\x1b[c"));
    }
}

TEST(TerminalProbe, JoinsAReplySplitOverSeveralReads)
{
    const ProbeRun r = run(10, [](int master) {
        send(master, "\x1b]11;rgb:ff");
        pause(60);
        send(master, "ff/ffff/ff");
        pause(60);
        send(master, "ff\x07");
        pause(60);
        send(master, "\x1b[?62c");
    });
    EXPECT_EQ(r.code, answeredLight);
}

TEST(TerminalProbe, LeavesNoLateReplyAsTypedInput)
{
    // The attributes answer trails the colour answer: a probe that stopped at the colour's
    // terminator would leave it behind for the shell to read as keystrokes.
    const ProbeRun r = run(10, [](int master) {
        send(master, "\x1b]11;rgb:0000/0000/0000\x07");
        pause(150);
        send(master, "\x1b[?62;22c");
    });
    EXPECT_EQ(r.code, answeredDark);
}

TEST(TerminalProbe, TerminalWithoutColourQueryAnswersQuickly)
{
    const ProbeRun r = run(8, [](int master) { send(master, "\x1b[?62c"); });
    EXPECT_EQ(r.code, 0);
    EXPECT_LT(r.elapsedMs, 6000); // well before the 8 s timeout
}

TEST(TerminalProbe, SilentTerminalCostsTheTimeoutAndRestoresModes)
{
    const ProbeRun r = run(0.3, [](int) {});
    EXPECT_EQ(r.code, 0);
    EXPECT_GE(r.elapsedMs, 300);
}

TEST(TerminalProbe, NeverStopsABackgroundProcess)
{
    // A background process that changed the terminal's modes would be stopped by the driver.
    const ProbeRun r = run(0.5, [](int master) { send(master, "\x1b]11;rgb:ffff/ffff/ffff\x07\x1b[?62c"); }, true);
    EXPECT_EQ(r.code & stopped, 0);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.written.contains("\x1b]11;?"));
}

TEST(TerminalProbe, NoTerminalNoAnswer)
{
    EXPECT_FALSE(TerminalCapabilities::queryBackgroundOSC11("/nonexistent/tty", 0.1));
    EXPECT_FALSE(TerminalCapabilities::queryBackgroundOSC11("/dev/null", 0.1));
}
