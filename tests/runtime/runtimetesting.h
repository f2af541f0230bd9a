#pragma once

#include "runtime/runtimeeventstream.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QList>

#include <optional>

// Everything a turn's stream gave, read to its end.
struct CollectedTurn
{
    QList<AgentRuntime::RuntimeEvent> events;
    std::optional<AgentRuntime::RuntimeError> error;
};

inline QCoro::Task<CollectedTurn> collectTurn(AgentRuntime::RuntimeEventStream &stream)
{
    CollectedTurn turn;
    for (;;) {
        AgentRuntime::StreamNext next = co_await stream.next();
        if (!next.event) {
            turn.error = next.error;
            break;
        }
        turn.events.append(std::move(*next.event));
    }
    co_return turn;
}
