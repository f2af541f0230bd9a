#pragma once

#include "runtime/runtimeeffort.h"

#include <QtCore/QString>

#include <optional>

namespace AgentRuntime {

// One prompt sent to a harness.
struct RuntimeTurn
{
    QString text;
    QString model;
    RuntimeEffort effort = RuntimeEffort::medium;
    bool isFast = false;
    std::optional<QString> newSessionContext;

    // What every adapter sends: the new-session context, a rule and the text, when the harness
    // session is new and the context is not empty; otherwise the text alone.
    QString promptText(bool isNewSession) const;

    bool operator==(const RuntimeTurn &) const = default;
};

} // namespace AgentRuntime
