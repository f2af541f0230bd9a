#pragma once

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/pendingreplies.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace LocalRuntime {

class StreamProcess;

// JSON-RPC with a command-line agent over its standard input and output, one object per line
// each way. Replies are matched to waiting requests; requests and notifications of the agent go
// to the owner's callbacks; the end of the agent's output fails every request still waiting.
// Main thread only.
class RPCConnection : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        JSONValue id;
        QString method;
        JSONValue params;
    };
    // The code of every request failed by a lost connection.
    static constexpr int closedCode = -32099;

    RPCConnection(std::shared_ptr<StreamProcess> process, bool includesVersion, QObject *parent = nullptr);
    ~RPCConnection() override;

    std::function<void(const QString &method, const JSONValue &params)> onNotification;
    std::function<void(const Request &request)> onRequest;
    std::function<void(const std::optional<QString> &diagnostic)> onClose;

    // Starts the child, then reading. Fails with the launch error.
    std::expected<void, Failure> start();
    // Sends a request and answers its "result". Failures: `Failure::rpc` for an error answer or a
    // lost connection, "The agent took too long to answer." after `timeout`, cancelled, or the
    // write error.
    QCoro::Task<PendingReplies::Result> request(const QString &method, const JSONValue::Object &params,
                                                std::optional<std::chrono::milliseconds> timeout = std::nullopt,
                                                CancellationToken cancellation = {});
    void notify(const QString &method, const JSONValue::Object &params);
    void reject(const JSONValue &id, const QString &message);
    std::expected<void, Failure> send(JSONValue::Object message);
    std::expected<void, Failure> sendRequest(const QString &id, const QString &method, const JSONValue::Object &params);
    // Stops the child, waits for it, then runs the close handling.
    QCoro::Task<void> close();

    // One incoming message; public so that owners reading the stream themselves can use it.
    void handle(const JSONValue &message);
    void handleClose();

    StreamProcess &process() const { return *m_process; }
    std::shared_ptr<StreamProcess> processPointer() const { return m_process; }
    PendingReplies &replies() { return m_replies; }
    qint64 nextId() const { return m_nextId; }
    bool includesVersion() const { return m_includesVersion; }

private:
    std::shared_ptr<StreamProcess> m_process;
    bool m_includesVersion;
    PendingReplies m_replies;
    qint64 m_nextId = 0;
    bool m_reading = false;
};

} // namespace LocalRuntime
