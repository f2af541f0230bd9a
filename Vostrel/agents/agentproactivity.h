#pragma once

#include "platform/jsoncoder.h"

#include <expected>
#include <optional>

namespace Vostrel {

// Whether an agent's proactive mode is on and when it last took a proactive turn:
// {"isEnabled", "lastAt" (left out when none)}.
struct AgentProactivity
{
    bool isEnabled = true;
    std::optional<Platform::Date> lastAt;

    bool operator==(const AgentProactivity &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentProactivity, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                         const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
