#include "localruntime/rpcconnection.h"

#include "localruntime/streamprocess.h"

#include <QtCore/QPointer>

namespace LocalRuntime {

namespace {

QCoro::Task<void> readMessages(QPointer<RPCConnection> connection, AsyncQueue<JSONValue> messages)
{
    while (true) {
        std::optional<JSONValue> message = co_await messages.next();
        if (!connection)
            co_return;
        if (!message)
            break;
        connection->handle(*message);
    }
    if (connection)
        connection->handleClose();
}

} // namespace

RPCConnection::RPCConnection(std::shared_ptr<StreamProcess> process, bool includesVersion, QObject *parent)
    : QObject(parent)
    , m_process(std::move(process))
    , m_includesVersion(includesVersion)
{
}

RPCConnection::~RPCConnection() = default;

std::expected<void, Failure> RPCConnection::start()
{
    if (const auto started = m_process->start(); !started)
        return started;
    m_reading = true;
    readMessages(QPointer<RPCConnection>(this), m_process->messages());
    return {};
}

QCoro::Task<PendingReplies::Result> RPCConnection::request(const QString &method, const JSONValue::Object &params,
                                                           std::optional<std::chrono::milliseconds> timeout,
                                                           CancellationToken cancellation)
{
    ++m_nextId;
    const QString key = QString::number(m_nextId);
    QPointer<RPCConnection> self(this);
    PendingReplies::Send send = [self, key, method, params]() -> std::expected<void, Failure> {
        if (!self)
            return std::unexpected(Failure::cancelled());
        return self->sendRequest(key, method, params);
    };
    // Made before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<PendingReplies::Result> wait = m_replies.wait(key, timeout, std::move(send), std::move(cancellation));
    co_return co_await wait;
}

void RPCConnection::notify(const QString &method, const JSONValue::Object &params)
{
    (void)send(JSONValue::Object{{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
}

void RPCConnection::reject(const JSONValue &id, const QString &message)
{
    const JSONValue::Object error{{QStringLiteral("code"), -32601}, {QStringLiteral("message"), message}};
    (void)send(JSONValue::Object{{QStringLiteral("id"), id}, {QStringLiteral("error"), error}});
}

std::expected<void, Failure> RPCConnection::send(JSONValue::Object message)
{
    if (m_includesVersion)
        message.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
    return m_process->writeLine(JSONValue(message));
}

std::expected<void, Failure> RPCConnection::sendRequest(const QString &id, const QString &method,
                                                        const JSONValue::Object &params)
{
    return send(JSONValue::Object{{QStringLiteral("id"), id},
                                  {QStringLiteral("method"), method},
                                  {QStringLiteral("params"), params}});
}

QCoro::Task<void> RPCConnection::close()
{
    QPointer<RPCConnection> self(this);
    std::shared_ptr<StreamProcess> process = m_process;
    co_await process->stop();
    if (self) {
        self->m_reading = false;
        self->handleClose();
    }
}

void RPCConnection::handle(const JSONValue &message)
{
    const JSONValue::Object *members = message.object();
    if (!members || members->isEmpty())
        return;
    const JSONValue id = message[QStringLiteral("id")];
    const JSONValue method = message[QStringLiteral("method")];
    if (method.isString()) {
        const JSONValue params = message[QStringLiteral("params")];
        if (!id.isNull()) {
            if (onRequest)
                onRequest(Request{id, *method.string(), params});
        } else if (onNotification) {
            onNotification(*method.string(), params);
        }
        return;
    }

    QString key;
    if (const auto number = id.number()) {
        const auto integer = checkedInteger(*number);
        if (!integer)
            return;
        key = QString::number(*integer);
    } else if (const auto text = id.string()) {
        key = *text;
    } else {
        return;
    }

    const JSONValue error = message[QStringLiteral("error")];
    if (error.isObject()) {
        int code = 0;
        if (const auto number = error[QStringLiteral("code")].number())
            code = int(checkedInteger(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0));
        const QString text = error[QStringLiteral("message")].string().value_or(QStringLiteral("The agent returned an error."));
        m_replies.resolve(key, std::unexpected(Failure::rpc(code, text)));
        return;
    }
    m_replies.resolve(key, message[QStringLiteral("result")]);
}

void RPCConnection::handleClose()
{
    const std::optional<QString> diagnostic = m_process->diagnostic();
    m_replies.failAll(Failure::rpc(closedCode, diagnostic.value_or(QStringLiteral("The agent stopped unexpectedly."))));
    if (onClose) {
        const auto callback = std::exchange(onClose, nullptr);
        callback(diagnostic);
    }
}

} // namespace LocalRuntime
