#pragma once

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/opencode/opencodeconfiguration.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace LocalRuntime {

class ProcessReaper;

// What an OpenCode server call fails with: a local-runtime failure, or an answer outside 200 to
// 299 with its status (0 when the answer was no HTTP response).
struct OpenCodeError
{
    Failure failure;
    std::optional<int> httpStatus;

    static OpenCodeError http(int status);
    static OpenCodeError from(Failure failure) { return {std::move(failure), std::nullopt}; }
    QString description() const { return failure.text; }
    bool isCancelled() const { return failure.kind == Failure::Kind::cancelled; }
};

template<typename T>
using OpenCodeResult = std::expected<T, OpenCodeError>;

// One read of the event stream: a line without its line feed, or none at the end. (A plain
// struct: GCC 12 cannot await a task of an expected optional.)
struct OpenCodeLine
{
    std::optional<QByteArray> text;
};

class OpenCodeEventStream;
struct OpenCodeEvents
{
    std::shared_ptr<OpenCodeEventStream> stream;
};

// The open body of the server's event stream, read line by line as it arrives. A line longer
// than the cap fails the read instead of growing without bound.
class OpenCodeEventStream : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;

    explicit OpenCodeEventStream(QNetworkReply *reply, qsizetype lineCap = maxLineBytes);
    ~OpenCodeEventStream() override;

    // The next line without its line feed; none when the stream ended (bytes after the last line
    // feed are dropped). Fails when reading fails, the line is too long or the stream was
    // cancelled.
    QCoro::Task<OpenCodeResult<OpenCodeLine>> nextLine();
    void cancel();

private:
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
    qsizetype m_lineCap;
    bool m_cancelled = false;
};

// One local OpenCode server (`opencode serve`) for the application's own harness: launches it
// with its configuration's environment and the server password, finds the address it prints,
// checks that it answers and, when tools are attached, waits until they have connected. Then it
// carries the adapter's authenticated JSON calls and the event stream. Main thread.
class OpenCodeServer : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds startTimeout{45};
    static constexpr std::chrono::milliseconds startPoll{100};
    static constexpr qsizetype addressWindow = 65536;
    static constexpr std::chrono::seconds requestTimeout{60};
    static constexpr std::chrono::seconds terminateGrace{2};

    OpenCodeServer(OpenCodeConfiguration configuration, ProcessReaper &reaper, QObject *parent = nullptr);
    ~OpenCodeServer() override; // leaves a running child to the reaper

    const OpenCodeConfiguration &configuration() const { return m_configuration; }
    const std::optional<QUrl> &baseURL() const { return m_baseURL; }
    // Whether the child this server launched is present and still running.
    bool isRunning() const;
    bool hasProcess() const { return bool(m_child); }
    pid_t processId() const;

    QCoro::Task<OpenCodeResult<void>> start(QString executable, CancellationToken cancellation = {});
    QCoro::Task<OpenCodeResult<JSONValue>> request(QString path, QByteArray method, std::optional<JSONValue> body = std::nullopt,
                                                   CancellationToken cancellation = {});
    QCoro::Task<OpenCodeResult<OpenCodeEvents>> events(CancellationToken cancellation = {});
    QCoro::Task<OpenCodeResult<bool>> toolsReady(CancellationToken cancellation = {});
    // Cancels every call and stream (the server takes no more), ends the child (SIGKILL when it
    // outlives the grace) and forgets it.
    QCoro::Task<void> shutdown();

    std::expected<QNetworkRequest, OpenCodeError> makeRequest(const QString &path) const;

    static QString notRunningText();
    static QString startTimeoutText();
    static QString couldNotStartText();
    static QString httpFailureText(int status);
    // Whether `answer` lists MCP servers none of which is still connecting.
    static bool toolsReadyIn(const JSONValue &answer);
    // The first loopback address in the first bytes of the start-up output.
    static std::optional<QUrl> findAddress(const QByteArray &output);

    struct Child;

private:
    QNetworkReply *send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body);

    OpenCodeConfiguration m_configuration;
    ProcessReaper &m_reaper;
    QString m_password;
    QNetworkAccessManager *m_network = nullptr;
    bool m_invalidated = false;
    QList<QPointer<QNetworkReply>> m_replies;
    std::shared_ptr<Child> m_child;
    std::optional<QUrl> m_baseURL;
};

} // namespace LocalRuntime
