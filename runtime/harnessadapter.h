#pragma once

#include "runtime/runtimeeventstream.h"
#include "runtime/runtimefailure.h"
#include "runtime/runtimeturn.h"

#include <QtCore/QObject>

#include <qcoro/qcorotask.h>

#include <expected>

namespace AgentRuntime {

// What every harness adapter offers. Adapters live on the main thread and are called there.
class HarnessAdapter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~HarnessAdapter() override = default;

    // Makes the harness ready for a turn with that model, effort and fast mode; `send` does the
    // same first, so calling it only starts the work earlier.
    virtual QCoro::Task<std::expected<void, RuntimeError>> prepare(RuntimeTurn turn) = 0;
    // The turn's events; the stream ends normally when the turn is over, with an error when it fails.
    virtual RuntimeEventStream send(RuntimeTurn turn) = 0;
    // Stops the running turn; its stream always ends.
    virtual QCoro::Task<void> interrupt() = 0;
    // Ends the session, releases the process or server and ends an open turn's stream.
    virtual QCoro::Task<void> shutdown() = 0;
};

// An adapter that can take further user messages into a running turn.
class SteeringAdapter : public HarnessAdapter
{
    Q_OBJECT
public:
    using HarnessAdapter::HarnessAdapter;
    virtual QCoro::Task<std::expected<void, RuntimeError>> steer(QString text) = 0;
};

} // namespace AgentRuntime
