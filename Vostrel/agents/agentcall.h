#pragma once

#include "Vostrel/agents/agentcalltranscript.h"
#include "platform/date.h"

#include <QtCore/QUuid>

namespace Vostrel {

// A finished voice call with an agent: {"id", "duration", "transcript" (left out when none),
// "createdAt" in the coder's date form}.
struct AgentCall
{
    QUuid id = QUuid::createUuid();
    double duration = 0; // seconds
    std::optional<AgentCallTranscript> transcript;
    Platform::Date createdAt;

    bool operator==(const AgentCall &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentCall, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                  const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
