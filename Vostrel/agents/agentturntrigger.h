#pragma once

#include "platform/jsoncoder.h"

#include <expected>

namespace Vostrel {

// Why an agent turn started. JSON: one member named after the case holding the payload,
// {"routine": {"name"}}, {"delegation": {"taskId"}}, {"mention": {"taskId"}}, {"proactive": {}}.
struct AgentTurnTrigger
{
    enum class Kind { routine, delegation, mention, proactive };

    Kind kind = Kind::proactive;
    QString value; // the routine's name, or the task id; empty for proactive

    static AgentTurnTrigger routine(const QString &name) { return {Kind::routine, name}; }
    static AgentTurnTrigger delegation(const QString &taskId) { return {Kind::delegation, taskId}; }
    static AgentTurnTrigger mention(const QString &taskId) { return {Kind::mention, taskId}; }
    static AgentTurnTrigger proactive() { return {Kind::proactive, QString()}; }

    bool operator==(const AgentTurnTrigger &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentTurnTrigger, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                         const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
