#include "localruntime/opencode/opencodeserver.h"

#include "localruntime/clocksleep.h"
#include "localruntime/opencode/opencodeprogram.h"
#include "localruntime/processreaper.h"
#include "localruntime/spawnvectors.h"
#include "localruntime/streamprocess.h"

#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>

#include <cerrno>
#include <coroutine>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LocalRuntime {

namespace {

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Resumes the awaiting coroutine once the reply has bytes to read or has finished; the resume
// is queued so that an abort inside a caller's stack never re-enters it.
struct ReplyActivity
{
    QPointer<QNetworkReply> reply;
    bool headOnly = false;

    bool ready() const
    {
        if (!reply || reply->isFinished())
            return true;
        if (headOnly)
            return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        return reply->bytesAvailable() > 0;
    }
    bool await_ready() const { return ready(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto fired = std::make_shared<bool>(false);
        auto connections = std::make_shared<QList<QMetaObject::Connection>>();
        auto resume = [handle, fired, connections]() {
            if (*fired)
                return;
            *fired = true;
            for (const QMetaObject::Connection &connection : *connections)
                QObject::disconnect(connection);
            handle.resume();
        };
        QNetworkReply *raw = reply.data();
        connections->append(QObject::connect(raw, &QNetworkReply::readyRead, raw, resume, Qt::QueuedConnection));
        connections->append(QObject::connect(raw, &QNetworkReply::finished, raw, resume, Qt::QueuedConnection));
        connections->append(QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, resume, Qt::QueuedConnection));
    }
    void await_resume() const {}
};

struct ReplyFinished
{
    QPointer<QNetworkReply> reply;
    bool await_ready() const { return !reply || reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto fired = std::make_shared<bool>(false);
        QNetworkReply *raw = reply.data();
        QObject::connect(
            raw, &QNetworkReply::finished, raw,
            [handle, fired]() {
                if (*fired)
                    return;
                *fired = true;
                handle.resume();
            },
            Qt::QueuedConnection);
    }
    void await_resume() const {}
};

QString noAnswerText()
{
    return QStringLiteral("Vostrel's local tools took too long to answer. Please try again.");
}

// The status rule shared by calls and the stream: a 2xx HTTP answer or a failure. An abort that
// nobody asked for is the idle time-out, not a cancellation: the caller must hear of it.
std::optional<OpenCodeError> statusFailure(QNetworkReply *reply, bool cancelled)
{
    if (cancelled)
        return OpenCodeError::from(Failure::cancelled());
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        return OpenCodeError::from(Failure::system(noAnswerText()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            return OpenCodeError::from(Failure::system(reply->errorString()));
        return OpenCodeError::http(0);
    }
    const int code = status.toInt();
    if (code < 200 || code > 299)
        return OpenCodeError::http(code);
    return std::nullopt;
}

} // namespace

OpenCodeError OpenCodeError::http(int status)
{
    return {Failure::message(OpenCodeServer::httpFailureText(status)), status};
}

// ---- event stream ----

OpenCodeEventStream::OpenCodeEventStream(QNetworkReply *reply, qsizetype lineCap) : m_reply(reply), m_lineCap(lineCap)
{
}

OpenCodeEventStream::~OpenCodeEventStream()
{
    if (m_reply) {
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void OpenCodeEventStream::cancel()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

QCoro::Task<OpenCodeResult<OpenCodeLine>> OpenCodeEventStream::nextLine()
{
    QPointer<OpenCodeEventStream> self(this);
    while (true) {
        if (!self || m_cancelled)
            co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            co_return OpenCodeLine{std::move(line)};
        }
        if (m_buffer.size() > m_lineCap)
            co_return std::unexpected(OpenCodeError::from(
                Failure::message(QStringLiteral("Vostrel's local tools sent an event too long to read. Please try again."))));
        if (!m_reply)
            co_return OpenCodeLine{};
        if (m_reply->bytesAvailable() > 0) {
            m_buffer += m_reply->read(std::max<qint64>(1, std::min<qint64>(m_reply->bytesAvailable(), m_lineCap + 1)));
            continue;
        }
        if (m_reply->isFinished()) {
            // Aborted by its owner (cancel, or the server's shutdown).
            if (m_reply->error() == QNetworkReply::OperationCanceledError)
                co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
            if (m_reply->error() != QNetworkReply::NoError && m_reply->error() != QNetworkReply::RemoteHostClosedError)
                co_return std::unexpected(OpenCodeError::from(Failure::system(m_reply->errorString())));
            co_return OpenCodeLine{};
        }
        ReplyActivity activity{m_reply, false};
        co_await activity;
    }
}

// ---- child ----

struct OpenCodeServer::Child
{
    pid_t pid = 0;
    bool reaped = false;

    bool running()
    {
        if (pid <= 0 || reaped)
            return false;
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == 0)
            return true;
        reaped = true;
        return false;
    }
    void signal(int number)
    {
        if (pid > 0 && !reaped)
            ::kill(pid, number);
    }
};

// ---- server ----

OpenCodeServer::OpenCodeServer(OpenCodeConfiguration configuration, ProcessReaper &reaper, QObject *parent)
    : QObject(parent),
      m_configuration(std::move(configuration)),
      m_reaper(reaper),
      m_password(uuidText() + uuidText()),
      m_network(new QNetworkAccessManager(this))
{
    // Loopback only: a proxy from the environment must never see the password.
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_network->setCookieJar(nullptr);
}

OpenCodeServer::~OpenCodeServer()
{
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        if (reply)
            reply->abort();
    }
}

QString OpenCodeServer::notRunningText()
{
    return QStringLiteral("Vostrel's local tools are not running.");
}

QString OpenCodeServer::startTimeoutText()
{
    return QStringLiteral("Vostrel's local tools took too long to start. Please try again.");
}

QString OpenCodeServer::couldNotStartText()
{
    return QStringLiteral("Vostrel's local tools could not start. Please try again.");
}

QString OpenCodeServer::httpFailureText(int status)
{
    return QStringLiteral("Vostrel's local tools returned an error (%1). Please try again.").arg(status);
}

bool OpenCodeServer::isRunning() const
{
    return m_child && m_child->running();
}

pid_t OpenCodeServer::processId() const
{
    return m_child ? m_child->pid : 0;
}

std::optional<QUrl> OpenCodeServer::findAddress(const QByteArray &output)
{
    static const QRegularExpression address(QStringLiteral("http://127\\.0\\.0\\.1:[0-9]+"));
    const QString text = QString::fromUtf8(output.left(addressWindow));
    const QRegularExpressionMatch match = address.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QUrl url(match.captured(0), QUrl::StrictMode);
    if (!url.isValid() || url.port() < 1 || url.port() > 65535)
        return std::nullopt;
    return url;
}

bool OpenCodeServer::toolsReadyIn(const JSONValue &answer)
{
    const JSONValue::Array *list = answer[QStringLiteral("data")].array();
    if (!list || list->isEmpty())
        return false;
    for (const JSONValue &server : *list) {
        if (server[QStringLiteral("status")][QStringLiteral("status")].string() == QStringLiteral("pending"))
            return false;
    }
    return true;
}

std::expected<QNetworkRequest, OpenCodeError> OpenCodeServer::makeRequest(const QString &path) const
{
    if (!m_baseURL)
        return std::unexpected(OpenCodeError::from(Failure::message(notRunningText())));
    QUrl url = *m_baseURL;
    QString base = url.path();
    if (!base.endsWith(u'/'))
        base += u'/';
    url.setPath(base + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("directory"), QString::fromLatin1(QUrl::toPercentEncoding(m_configuration.directory())));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!url.isValid())
        return std::unexpected(OpenCodeError::from(Failure::message(notRunningText())));
    QNetworkRequest request(url);
    request.setTransferTimeout(int(std::chrono::milliseconds(requestTimeout).count()));
    request.setRawHeader("Authorization", "Basic " + QByteArray(QByteArrayLiteral("opencode:") + m_password.toUtf8()).toBase64());
    request.setRawHeader("Content-Type", "application/json");
    return request;
}

QNetworkReply *OpenCodeServer::send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body)
{
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, body);
    m_replies.removeIf([](const QPointer<QNetworkReply> &entry) { return entry.isNull(); });
    m_replies.append(reply);
    return reply;
}

QCoro::Task<OpenCodeResult<JSONValue>> OpenCodeServer::request(QString path, QByteArray method, std::optional<JSONValue> body,
                                                                CancellationToken cancellation)
{
    if (m_invalidated)
        co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
    auto prepared = makeRequest(path);
    if (!prepared)
        co_return std::unexpected(prepared.error());
    QPointer<QNetworkReply> reply = send(*prepared, method, body ? body->serialize() : QByteArray());
    const quint64 handler = cancellation.onCancel([reply]() {
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    ReplyFinished finished{reply};
    co_await finished;
    cancellation.removeHandler(handler);
    if (!reply)
        co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
    reply->deleteLater();
    if (auto failed = statusFailure(reply, cancellation.isCancelled() || m_invalidated))
        co_return std::unexpected(*failed);
    const QByteArray answer = reply->readAll();
    auto parsed = JSONValue::parse(answer);
    co_return parsed ? *parsed : JSONValue();
}

QCoro::Task<OpenCodeResult<OpenCodeEvents>> OpenCodeServer::events(CancellationToken cancellation)
{
    if (m_invalidated)
        co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
    auto prepared = makeRequest(QStringLiteral("api/event"));
    if (!prepared)
        co_return std::unexpected(prepared.error());
    // The stream may stay quiet for long; only the whole call's life bounds it.
    prepared->setTransferTimeout(0);
    QPointer<QNetworkReply> reply = send(*prepared, "GET", {});
    auto stream = std::make_shared<OpenCodeEventStream>(reply.data());
    const quint64 handler = cancellation.onCancel([reply]() {
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    ReplyActivity head{reply, true};
    co_await head;
    cancellation.removeHandler(handler);
    if (!reply)
        co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
    if (auto failed = statusFailure(reply, cancellation.isCancelled() || m_invalidated)) {
        stream->cancel();
        co_return std::unexpected(*failed);
    }
    co_return OpenCodeEvents{stream};
}

QCoro::Task<OpenCodeResult<bool>> OpenCodeServer::toolsReady(CancellationToken cancellation)
{
    auto call = request(QStringLiteral("api/mcp"), "GET", std::nullopt, cancellation);
    OpenCodeResult<JSONValue> answer = co_await call;
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return toolsReadyIn(*answer);
}

QCoro::Task<OpenCodeResult<void>> OpenCodeServer::start(QString executable, CancellationToken cancellation)
{
    QPointer<OpenCodeServer> self(this);
    m_child = std::make_shared<Child>();
    std::shared_ptr<Child> child = m_child;

    Environment environment = m_configuration.environment();
    environment.insert(QStringLiteral("OPENCODE_SERVER_PASSWORD"), m_password);
    environment = m_reaper.tag(std::move(environment));

    const QString logPath = QDir(m_configuration.storage()).filePath(QStringLiteral("startup-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".log"));
    const QByteArray logName = QFile::encodeName(logPath);
    // The log may show what the server prints about its configuration: owner-only from the start.
    const int log = ::open(logName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (log < 0)
        co_return std::unexpected(OpenCodeError::from(Failure::system(QString::fromLocal8Bit(std::strerror(errno)))));
    ::fchmod(log, 0600);
    auto discardLog = [log, logPath]() {
        ::close(log);
        QFile::remove(logPath);
    };

    const SpawnVectors vectors(QFile::encodeName(executable), OpenCodeProgram::serveArguments(), environment);
    const QByteArray &program = vectors.program();
    const QByteArray directory = QFile::encodeName(m_configuration.directory());

    ignoreBrokenPipes();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, &attributes, vectors.argv(), vectors.envp());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        discardLog();
        co_return std::unexpected(OpenCodeError::from(
            Failure::system(QStringLiteral("Couldn't start %1: %2").arg(executable, QString::fromLocal8Bit(std::strerror(spawned))))));
    }
    child->pid = pid;

    Platform::Clock &clock = Platform::Clock::current();
    const auto deadline = clock.monotonic() + std::chrono::nanoseconds(startTimeout);
    std::optional<QUrl> address;
    while (!address) {
        if (Platform::Clock::current().monotonic() >= deadline) {
            discardLog();
            co_return std::unexpected(OpenCodeError::from(Failure::message(startTimeoutText())));
        }
        if (!self || cancellation.isCancelled()) {
            discardLog();
            co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
        }
        if (!child->running()) {
            discardLog();
            co_return std::unexpected(OpenCodeError::from(Failure::message(couldNotStartText())));
        }
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly)) {
            const QString error = file.errorString();
            discardLog();
            co_return std::unexpected(OpenCodeError::from(Failure::system(error)));
        }
        address = findAddress(file.read(addressWindow));
        if (address)
            break;
        co_await sleepOnClock(startPoll);
    }
    m_baseURL = address;

    auto info = request(QStringLiteral("api/info"), "GET", std::nullopt, cancellation);
    OpenCodeResult<JSONValue> answered = co_await info;
    if (!answered) {
        discardLog();
        co_return std::unexpected(answered.error());
    }
    if (!self) {
        discardLog();
        co_return std::unexpected(OpenCodeError::from(Failure::cancelled()));
    }
    if (!m_configuration.hasTools()) {
        discardLog();
        co_return OpenCodeResult<void>{};
    }

    auto opening = events(cancellation);
    OpenCodeResult<OpenCodeEvents> stream = co_await opening;
    if (!stream) {
        discardLog();
        co_return std::unexpected(stream.error());
    }
    std::shared_ptr<OpenCodeEventStream> lines = stream->stream;
    OpenCodeResult<void> result;
    auto first = toolsReady(cancellation);
    OpenCodeResult<bool> ready = co_await first;
    while (ready && !*ready) {
        auto reading = lines->nextLine();
        OpenCodeResult<OpenCodeLine> line = co_await reading;
        if (!line) {
            ready = std::unexpected(line.error());
            break;
        }
        if (!line->text)
            break; // the stream ended: the tools may still be connecting
        if (!line->text->contains("mcp.status.changed"))
            continue;
        if (!self) {
            ready = std::unexpected(OpenCodeError::from(Failure::cancelled()));
            break;
        }
        auto again = toolsReady(cancellation);
        ready = co_await again;
    }
    lines->cancel();
    discardLog();
    if (!ready)
        co_return std::unexpected(ready.error());
    co_return result;
}

QCoro::Task<void> OpenCodeServer::shutdown()
{
    m_invalidated = true;
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_replies)) {
        if (reply)
            reply->abort();
    }
    m_replies.clear();
    std::shared_ptr<Child> child = m_child;
    if (child && child->running()) {
        child->signal(SIGTERM);
        const auto deadline = Platform::Clock::current().monotonic() + std::chrono::nanoseconds(terminateGrace);
        while (child->running() && Platform::Clock::current().monotonic() < deadline)
            co_await sleepOnClock(std::chrono::milliseconds(50));
        if (child->running()) {
            child->signal(SIGKILL);
            int status = 0;
            ::waitpid(child->pid, &status, 0);
            child->reaped = true;
        }
    }
    m_child.reset();
}

} // namespace LocalRuntime
