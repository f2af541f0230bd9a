#pragma once

#include "localruntime/asyncqueue.h"
#include "localruntime/failure.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/processreaper.h"

#include <QCoro/QCoroTask>

#include <QtCore/QStringList>

#include <expected>
#include <memory>
#include <optional>

namespace LocalRuntime {

// One child program of the local runtime with its three standard streams on pipes. Every stdout
// line that is a JSON object arrives on `messages()`; the last line that was not (from stdout or
// stderr) is kept as the diagnostic. The child's environment is tagged by the reaper before
// launch. Releasing the object does not stop the child; `stop()` does.
class StreamProcess
{
public:
    // A line longer than this (without its line feed) ends the child: the runtime will not hold
    // an endless line in memory.
    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;
    // Messages not yet taken by the consumer; a child that outruns it this far is ended.
    static constexpr std::size_t maxQueuedMessages = 100'000;

    StreamProcess(QString executable, QStringList arguments, Environment environment, QString directory,
                  ProcessReaper &reaper);
    ~StreamProcess();
    StreamProcess(const StreamProcess &) = delete;
    StreamProcess &operator=(const StreamProcess &) = delete;

    // Launches the child and starts reading. Fails with the launch error. At most once.
    std::expected<void, Failure> start();
    // Ends the child: end of input and 1.5 s, SIGTERM and 1.5 s, SIGKILL and 5 s (signals go to
    // the child's group when it leads one), then ends `messages()`. Any thread with an event loop.
    QCoro::Task<void> stop();
    // Ends the child as `stop()` does, with nobody waiting for it: what is left to do is held by
    // the clock's jobs alone, so nothing outlives them.
    void stopInBackground();

    AsyncQueue<JSONValue> messages() const;
    std::optional<QString> diagnostic() const;
    // Records a diagnostic line (trimmed; an empty one changes nothing).
    void noteDiagnostic(const QString &line);

    bool isRunning() const;
    pid_t processId() const;
    // What the environment of the child was (with the tag).
    const Environment &environment() const;

    // Writes `object` as one line of compact JSON to the child's input, in one write. Fails when
    // the child is gone or its input is closed; never raises SIGPIPE.
    std::expected<void, Failure> writeLine(const JSONValue &object);
    std::expected<void, Failure> writeRaw(const QByteArray &bytes);

    struct Shared;

private:
    struct StopRun;

    std::shared_ptr<Shared> m_shared;
};

// SIGPIPE is ignored for the whole application: a write to a dead child must answer an error,
// not end the program. Called by every writer's start; idempotent.
void ignoreBrokenPipes();

} // namespace LocalRuntime
