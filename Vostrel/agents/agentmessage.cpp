#include "Vostrel/agents/agentmessage.h"

#include "Vostrel/store/jsoncolumn.h"
#include "platform/try.h"

namespace Vostrel {

namespace {

using Platform::JsonError;

std::expected<QString, JsonError> requiredText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::unexpected(JsonError{QStringLiteral("Expected text under \"%1\".").arg(key)});
    return value.toString();
}

std::expected<std::optional<QString>, JsonError> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>{};
    if (!value.isString())
        return std::unexpected(JsonError{QStringLiteral("Expected text under \"%1\".").arg(key)});
    return std::optional<QString>(value.toString());
}

std::optional<QJsonValue> optionalJson(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

void insertOptional(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    if (value)
        object.insert(key, *value);
}

QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

QJsonValue AgentMessage::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("role"), role);
    object.insert(QStringLiteral("parts"), parts);
    if (attachments)
        object.insert(QStringLiteral("attachments"), *attachments);
    object.insert(QStringLiteral("status"), status);
    insertOptional(object, QStringLiteral("error"), error);
    if (workDuration)
        object.insert(QStringLiteral("workDuration"), *workDuration);
    insertOptional(object, QStringLiteral("fromAgentId"), fromAgentId);
    insertOptional(object, QStringLiteral("replyToAgentId"), replyToAgentId);
    insertOptional(object, QStringLiteral("turnId"), turnId);
    if (trigger)
        object.insert(QStringLiteral("trigger"), *trigger);
    insertOptional(object, QStringLiteral("activity"), activity);
    insertOptional(object, QStringLiteral("deviceId"), deviceId);
    object.insert(QStringLiteral("approvalAnswers"), approvalAnswers);
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(createdAt));
    return object;
}

std::expected<AgentMessage, Platform::JsonError> AgentMessage::fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected a message object.")});
    const QJsonObject object = value.toObject();
    AgentMessage message;
    message.id = VTRY(requiredText(object, QStringLiteral("id")));
    if (message.id.isEmpty())
        return std::unexpected(JsonError{QStringLiteral("A message has an empty id.")});
    message.role = VTRY(requiredText(object, QStringLiteral("role")));
    const QJsonValue parts = object.value(QStringLiteral("parts"));
    if (parts.isArray())
        message.parts = parts.toArray();
    else if (!parts.isUndefined() && !parts.isNull())
        return std::unexpected(JsonError{QStringLiteral("Expected an array under \"parts\".")});
    message.attachments = optionalJson(object, QStringLiteral("attachments"));
    message.status = VTRY(requiredText(object, QStringLiteral("status")));
    message.error = VTRY(optionalText(object, QStringLiteral("error")));
    const QJsonValue duration = object.value(QStringLiteral("workDuration"));
    if (duration.isDouble())
        message.workDuration = duration.toDouble();
    else if (!duration.isUndefined() && !duration.isNull())
        return std::unexpected(JsonError{QStringLiteral("Expected a number under \"workDuration\".")});
    message.fromAgentId = VTRY(optionalText(object, QStringLiteral("fromAgentId")));
    message.replyToAgentId = VTRY(optionalText(object, QStringLiteral("replyToAgentId")));
    message.turnId = VTRY(optionalText(object, QStringLiteral("turnId")));
    message.trigger = optionalJson(object, QStringLiteral("trigger"));
    message.activity = VTRY(optionalText(object, QStringLiteral("activity")));
    message.deviceId = VTRY(optionalText(object, QStringLiteral("deviceId")));
    const QJsonValue answers = object.value(QStringLiteral("approvalAnswers"));
    if (answers.isObject())
        message.approvalAnswers = answers.toObject();
    else if (!answers.isUndefined() && !answers.isNull())
        return std::unexpected(JsonError{QStringLiteral("Expected an object under \"approvalAnswers\".")});
    message.createdAt = VTRY(coder.decodeDate(object.value(QStringLiteral("createdAt"))));
    return message;
}

QVariantMap AgentMessage::columnValues(const QString &conversationId, const std::optional<QString> &userId) const
{
    QVariantMap columns;
    columns.insert(QStringLiteral("conversation_id"), conversationId);
    columns.insert(QStringLiteral("user_id"), textOrNull(userId));
    columns.insert(QStringLiteral("created_at"), createdAt.iso8601String());
    columns.insert(QStringLiteral("role"), role);
    putJSONColumn(columns, QStringLiteral("parts"), Platform::encodeJSONText(parts));
    if (attachments)
        putJSONColumn(columns, QStringLiteral("attachments"), Platform::encodeJSONText(*attachments));
    else
        putJSONColumn(columns, QStringLiteral("attachments"), std::nullopt);
    columns.insert(QStringLiteral("status"), status);
    columns.insert(QStringLiteral("error"), textOrNull(error));
    columns.insert(QStringLiteral("work_duration"), workDuration ? QVariant(*workDuration) : QVariant());
    columns.insert(QStringLiteral("from_agent_id"), textOrNull(fromAgentId));
    columns.insert(QStringLiteral("reply_to_agent_id"), textOrNull(replyToAgentId));
    columns.insert(QStringLiteral("turn_id"), textOrNull(turnId));
    if (trigger)
        putJSONColumn(columns, QStringLiteral("turn_trigger"), Platform::encodeJSONText(*trigger));
    else
        putJSONColumn(columns, QStringLiteral("turn_trigger"), std::nullopt);
    columns.insert(QStringLiteral("activity"), textOrNull(activity));
    columns.insert(QStringLiteral("device_id"), textOrNull(deviceId));
    putJSONColumn(columns, QStringLiteral("approval_answers"), Platform::encodeJSONText(approvalAnswers));
    return columns;
}

} // namespace Vostrel
