#include "localruntime/streamprocess.h"

#include "localruntime/spawnvectors.h"

#include "platform/clock.h"

#include <QtCore/QFile>

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace LocalRuntime {

void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, []() { std::signal(SIGPIPE, SIG_IGN); });
}

struct StreamProcess::Shared
{
    QString executable;
    QStringList arguments;
    Environment environment;
    QString directory;

    AsyncQueue<JSONValue> messages{maxQueuedMessages};

    mutable std::mutex diagnosticLock;
    std::optional<QString> diagnostic;

    // Guards the process id against reuse: no signal is sent once the child was reaped.
    mutable std::mutex processLock;
    bool started = false;
    pid_t pid = 0;
    bool reaped = false;
    std::atomic<bool> exited{false};

    std::mutex inputLock;
    int input = -1;

    std::atomic<bool> abandoned{false};

    // The end of stdout waits briefly for stderr, so that the child's last words are the
    // diagnostic when its stream ends.
    std::mutex errorsLock;
    std::condition_variable errorsDone;
    bool errorsEnded = false;

    void note(const QString &line)
    {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            return;
        std::lock_guard lock(diagnosticLock);
        diagnostic = trimmed;
    }

    void signal(int number)
    {
        std::lock_guard lock(processLock);
        if (!started || reaped || pid <= 0)
            return;
        if (::getpgid(pid) == pid)
            ::kill(-pid, number);
        else
            ::kill(pid, number);
    }

    void closeInput()
    {
        std::lock_guard lock(inputLock);
        if (input >= 0) {
            ::close(input);
            input = -1;
        }
    }

    // The child went past a limit: say why and end it.
    void overflow(const QString &why)
    {
        note(why);
        signal(SIGKILL);
    }

    void handleOutputLine(const QByteArray &line)
    {
        if (line.isEmpty())
            return;
        const auto parsed = JSONValue::parse(line);
        if (parsed && parsed->isObject()) {
            if (abandoned)
                return;
            if (!messages.push(*parsed) && !messages.isFinished())
                overflow(QStringLiteral("The agent sent more messages than Vostrel could take in."));
            return;
        }
        note(QString::fromUtf8(line));
    }
};

namespace {

// Splits a pipe's bytes into lines, holding at most `maxLineBytes` of a partial line; the rest of
// an overlong line is skipped up to its line feed.
class LineSplitter
{
public:
    template<typename Handle, typename Overflow>
    void feed(const char *data, qsizetype size, Handle &&handle, Overflow &&overflow)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] != '\n')
                continue;
            if (m_skipping) {
                m_skipping = false;
            } else {
                m_buffer.append(data + start, i - start);
                handle(m_buffer);
            }
            m_buffer = QByteArray();
            start = i + 1;
        }
        if (start < size && !m_skipping) {
            m_buffer.append(data + start, size - start);
            if (m_buffer.size() > StreamProcess::maxLineBytes) {
                m_buffer = QByteArray();
                m_skipping = true;
                overflow();
            }
        }
    }
    QByteArray takeRest()
    {
        QByteArray rest = m_skipping ? QByteArray() : m_buffer;
        m_buffer = QByteArray();
        return rest;
    }

private:
    QByteArray m_buffer;
    bool m_skipping = false;
};

QString errorText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

// The stages of `stop()`: end of input, then SIGTERM, then SIGKILL (to the child's group when it
// leads one), each with its grace, checking every 50 ms whether the child has gone; then the
// messages end. Every wait is a job on the clock that holds the run, so a job the clock drops
// unrun (a test's clock going away) releases the run instead of leaving a waiter behind.
struct StreamProcess::StopRun
{
    struct Stage
    {
        int signal;
        std::chrono::milliseconds grace;
    };
    static constexpr Stage stages[] = {{0, std::chrono::milliseconds(1500)},
                                       {SIGTERM, std::chrono::milliseconds(1500)},
                                       {SIGKILL, std::chrono::milliseconds(5000)}};
    static constexpr std::chrono::milliseconds poll{50};

    std::shared_ptr<Shared> state;
    std::function<void()> ended;
    std::size_t stage = 0;
    std::chrono::nanoseconds deadline{0};

    static void begin(std::shared_ptr<Shared> state, std::function<void()> ended)
    {
        state->closeInput();
        auto run = std::make_shared<StopRun>(StopRun{std::move(state), std::move(ended)});
        enterStage(run);
    }

    bool running() const
    {
        std::lock_guard lock(state->processLock);
        return state->started && !state->exited;
    }

    static void enterStage(const std::shared_ptr<StopRun> &run)
    {
        const Stage &stage = stages[run->stage];
        if (stage.signal != 0 && run->running())
            run->state->signal(stage.signal);
        run->deadline = Platform::Clock::current().monotonic() + stage.grace;
        check(run);
    }

    static void check(const std::shared_ptr<StopRun> &run)
    {
        if (!run->running())
            return finish(run);
        if (Platform::Clock::current().monotonic() < run->deadline) {
            Platform::Clock::current().schedule(poll, nullptr, [run]() { check(run); });
            return;
        }
        if (++run->stage == std::size(stages))
            return finish(run);
        enterStage(run);
    }

    static void finish(const std::shared_ptr<StopRun> &run)
    {
        run->state->messages.finish();
        if (const auto ended = std::exchange(run->ended, nullptr))
            ended();
    }
};

StreamProcess::StreamProcess(QString executable, QStringList arguments, Environment environment, QString directory,
                             ProcessReaper &reaper)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->executable = std::move(executable);
    m_shared->arguments = std::move(arguments);
    m_shared->environment = reaper.tag(std::move(environment));
    m_shared->directory = std::move(directory);
}

StreamProcess::~StreamProcess()
{
    m_shared->abandoned = true;
}

AsyncQueue<JSONValue> StreamProcess::messages() const
{
    return m_shared->messages;
}

std::optional<QString> StreamProcess::diagnostic() const
{
    std::lock_guard lock(m_shared->diagnosticLock);
    return m_shared->diagnostic;
}

void StreamProcess::noteDiagnostic(const QString &line)
{
    m_shared->note(line);
}

bool StreamProcess::isRunning() const
{
    std::lock_guard lock(m_shared->processLock);
    return m_shared->started && !m_shared->exited;
}

pid_t StreamProcess::processId() const
{
    std::lock_guard lock(m_shared->processLock);
    return m_shared->pid;
}

const Environment &StreamProcess::environment() const
{
    return m_shared->environment;
}

std::expected<void, Failure> StreamProcess::start()
{
    ignoreBrokenPipes();
    Shared &shared = *m_shared;
    {
        std::lock_guard lock(shared.processLock);
        if (shared.started)
            return std::unexpected(Failure::system(QStringLiteral("The program was already started.")));
    }

    int input[2], output[2], errors[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return std::unexpected(Failure::system(errorText(errno)));
    if (::pipe2(output, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(input[0]);
        ::close(input[1]);
        return std::unexpected(Failure::system(errorText(error)));
    }
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        const int error = errno;
        for (int fd : {input[0], input[1], output[0], output[1]})
            ::close(fd);
        return std::unexpected(Failure::system(errorText(error)));
    }

    // Everything the child needs is made before the spawn: nothing but the spawn runs in it.
    const SpawnVectors vectors(QFile::encodeName(shared.executable), shared.arguments, shared.environment);
    const QByteArray &program = vectors.program();
    const QByteArray directory = QFile::encodeName(shared.directory);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    if (!directory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling, whatever the application ignores.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int result = ::posix_spawn(&pid, program.constData(), &actions, &attributes, vectors.argv(), vectors.envp());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(output[1]);
    ::close(errors[1]);
    if (result != 0) {
        ::close(input[1]);
        ::close(output[0]);
        ::close(errors[0]);
        return std::unexpected(Failure::system(
            QStringLiteral("Couldn't start %1: %2").arg(shared.executable, errorText(result))));
    }
    {
        std::lock_guard lock(shared.processLock);
        shared.started = true;
        shared.pid = pid;
    }
    {
        std::lock_guard lock(shared.inputLock);
        shared.input = input[1];
    }

    std::shared_ptr<Shared> state = m_shared;
    std::thread([state, fd = output[0]]() {
        LineSplitter splitter;
        char chunk[65536];
        while (true) {
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            splitter.feed(chunk, count, [&](const QByteArray &line) { state->handleOutputLine(line); },
                          [&]() { state->overflow(QStringLiteral("The agent sent a line longer than 16 MB.")); });
        }
        ::close(fd);
        state->handleOutputLine(splitter.takeRest());
        {
            std::unique_lock lock(state->errorsLock);
            state->errorsDone.wait_for(lock, std::chrono::milliseconds(500), [&state]() { return state->errorsEnded; });
        }
        state->messages.finish();
    }).detach();

    std::thread([state, fd = errors[0]]() {
        LineSplitter splitter;
        char chunk[65536];
        while (true) {
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            splitter.feed(chunk, count, [&](const QByteArray &line) { state->note(QString::fromUtf8(line)); },
                          []() {});
        }
        // A last fragment without a line feed is not a line.
        ::close(fd);
        {
            std::lock_guard lock(state->errorsLock);
            state->errorsEnded = true;
        }
        state->errorsDone.notify_all();
    }).detach();

    std::thread([state, pid]() {
        siginfo_t info{};
        while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        state->exited = true;
        {
            std::lock_guard lock(state->processLock);
            int status = 0;
            ::waitpid(pid, &status, 0);
            state->reaped = true;
        }
        // A grandchild may hold the child's output open: the stream ends regardless.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state->messages.finish();
    }).detach();

    return {};
}

QCoro::Task<void> StreamProcess::stop()
{
    // Resumes the caller once the stages have run; with no child running they end at once.
    struct Stopped
    {
        std::shared_ptr<Shared> state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            struct Waiter
            {
                std::coroutine_handle<> handle;
                bool suspended = false;
                bool ended = false;
            };
            auto waiter = std::make_shared<Waiter>(Waiter{handle});
            StopRun::begin(std::move(state), [waiter]() {
                waiter->ended = true;
                if (waiter->suspended)
                    waiter->handle.resume();
            });
            waiter->suspended = !waiter->ended;
            return waiter->suspended;
        }
        void await_resume() const noexcept {}
    };
    // A named awaiter: g++ 12 destroys a braced temporary in co_await twice.
    Stopped stopped{m_shared};
    co_await stopped;
}

void StreamProcess::stopInBackground()
{
    StopRun::begin(m_shared, nullptr);
}

std::expected<void, Failure> StreamProcess::writeLine(const JSONValue &object)
{
    QByteArray line = object.serialize();
    line.append('\n');
    return writeRaw(line);
}

std::expected<void, Failure> StreamProcess::writeRaw(const QByteArray &bytes)
{
    ignoreBrokenPipes();
    std::lock_guard lock(m_shared->inputLock);
    if (m_shared->input < 0)
        return std::unexpected(Failure::system(QStringLiteral("The program's input is closed.")));
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(m_shared->input, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(Failure::system(errorText(errno)));
        }
        written += count;
    }
    return {};
}

} // namespace LocalRuntime
