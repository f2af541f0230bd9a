#pragma once

#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <expected>
#include <optional>

namespace Vostrel {

// One message of a conversation as the conversation queries bring it: the parts, attachments
// and turn trigger stay JSON, as the agent runtime reads and writes them.
struct AgentMessage
{
    QString id;
    QString role;
    QJsonArray parts;
    std::optional<QJsonValue> attachments;
    QString status;
    std::optional<QString> error;
    std::optional<double> workDuration;
    std::optional<QString> fromAgentId;
    std::optional<QString> replyToAgentId;
    std::optional<QString> turnId;
    std::optional<QJsonValue> trigger;
    std::optional<QString> activity;
    std::optional<QString> deviceId;
    QJsonObject approvalAnswers;
    Platform::Date createdAt;

    bool operator==(const AgentMessage &) const = default;

    bool isPending() const { return status == QLatin1String("pending"); }

    // The object of the conversation queries: "id", "role", "status" and "createdAt" are
    // required; "parts" is an array (null reads as none); "approvalAnswers" an object (null
    // reads as none). Absent optionals are left out when encoding.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<AgentMessage, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                     const Platform::JsonCoder &coder);

    // The columns of its "agent_messages" row (without "id"); structures as JSON text. A part
    // that cannot be written leaves its column out.
    QVariantMap columnValues(const QString &conversationId, const std::optional<QString> &userId) const;
};

} // namespace Vostrel
