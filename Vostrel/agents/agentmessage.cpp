#include "Vostrel/agents/agentmessage.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

#include <QtCore/QRegularExpression>

#include <array>

namespace Vostrel {

namespace {

constexpr std::array<QStringView, 5> statusTexts{u"inProgress", u"completed", u"interrupted", u"failed", u"pending"};
constexpr std::array<QStringView, 18> kindTexts{
    u"text",   u"reasoning", u"read",     u"edit",  u"list",  u"search",          u"plan",
    u"command", u"webSearch", u"webFetch", u"tool", u"agent", u"imageGeneration", u"appConnection",
    u"question", u"attachment", u"agentMessage", u"routine"};
constexpr std::array<QStringView, 5> partStatusTexts{u"inProgress", u"approvalRequested", u"completed", u"failed",
                                                     u"denied"};

template<typename E, size_t N>
std::optional<E> lookUp(const std::array<QStringView, N> &texts, QStringView text)
{
    for (size_t i = 0; i < N; ++i) {
        if (texts[i] == text)
            return E(i);
    }
    return std::nullopt;
}

template<typename E>
std::expected<E, Platform::JsonError> requiredRaw(const QJsonObject &object, QStringView key, QStringView type,
                                                  std::optional<E> (*fromString)(QStringView))
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(ValueCoding::keyNotFound(key));
    return ValueCoding::rawValue<E>(value, type, fromString);
}

void putOptional(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    if (value)
        object.insert(key, *value);
}

Platform::RowError rowError(QStringView column, const QString &message)
{
    return Platform::RowError{column.toString(), message};
}

} // namespace

QString toString(AgentMessage::Status status)
{
    return statusTexts[size_t(status)].toString();
}

std::optional<AgentMessage::Status> agentMessageStatusFromString(QStringView text)
{
    return lookUp<AgentMessage::Status>(statusTexts, text);
}

QString toString(AgentMessage::Part::Kind kind)
{
    return kindTexts[size_t(kind)].toString();
}

std::optional<AgentMessage::Part::Kind> agentMessagePartKindFromString(QStringView text)
{
    return lookUp<AgentMessage::Part::Kind>(kindTexts, text);
}

QString toString(AgentMessage::Part::Status status)
{
    return partStatusTexts[size_t(status)].toString();
}

std::optional<AgentMessage::Part::Status> agentMessagePartStatusFromString(QStringView text)
{
    return lookUp<AgentMessage::Part::Status>(partStatusTexts, text);
}

bool AgentMessage::Part::isWork(Kind kind)
{
    switch (kind) {
    case Kind::read:
    case Kind::edit:
    case Kind::list:
    case Kind::search:
    case Kind::plan:
    case Kind::command:
    case Kind::webSearch:
    case Kind::webFetch:
    case Kind::tool:
    case Kind::agent:
    case Kind::imageGeneration:
        return true;
    default:
        return false;
    }
}

QJsonValue AgentMessage::Part::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("kind"), toString(kind));
    object.insert(QStringLiteral("status"), toString(status));
    object.insert(QStringLiteral("text"), text);
    putOptional(object, QStringLiteral("input"), input);
    putOptional(object, QStringLiteral("output"), output);
    if (exitCode)
        object.insert(QStringLiteral("exitCode"), double(*exitCode));
    putOptional(object, QStringLiteral("parentId"), parentId);
    if (question)
        object.insert(QStringLiteral("question"), question->toJson(coder));
    if (attachment)
        object.insert(QStringLiteral("attachment"), attachment->toJson(coder));
    putOptional(object, QStringLiteral("toAgentId"), toAgentId);
    putOptional(object, QStringLiteral("approvalId"), approvalId);
    return object;
}

std::expected<AgentMessage::Part, Platform::JsonError> AgentMessage::Part::fromJson(const QJsonValue &value,
                                                                                  const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    Part part;
    part.id = VTRY(ValueCoding::requiredString(object, u"id"));
    part.kind = VTRY(requiredRaw<Kind>(object, u"kind", u"Kind", agentMessagePartKindFromString));
    part.status = VTRY(requiredRaw<Status>(object, u"status", u"Status", agentMessagePartStatusFromString));
    part.text = VTRY(ValueCoding::requiredString(object, u"text"));
    part.input = VTRY(ValueCoding::optionalString(object, u"input"));
    part.output = VTRY(ValueCoding::optionalString(object, u"output"));
    if (const std::optional<double> code = VTRY(AgentJson::optionalDouble(object, u"exitCode"))) {
        if (*code != std::floor(*code) || std::abs(*code) > 9.0e15)
            return std::unexpected(ValueCoding::typeMismatch(u"Int", object.value(u"exitCode")));
        part.exitCode = qint64(*code);
    }
    part.parentId = VTRY(ValueCoding::optionalString(object, u"parentId"));
    const QJsonValue question = object.value(u"question");
    if (!question.isUndefined() && !question.isNull())
        part.question = VTRY(AgentQuestion::fromJson(question, coder));
    const QJsonValue attachment = object.value(u"attachment");
    if (!attachment.isUndefined() && !attachment.isNull())
        part.attachment = VTRY(Attachment::fromJson(attachment, coder));
    part.toAgentId = VTRY(ValueCoding::optionalString(object, u"toAgentId"));
    part.approvalId = VTRY(ValueCoding::optionalString(object, u"approvalId"));
    return part;
}

QString AgentMessage::idText() const
{
    return AgentJson::uuidText(id);
}

QString AgentMessage::text() const
{
    QStringList texts;
    for (const Part &part : parts) {
        if (part.kind == Part::Kind::text || part.kind == Part::Kind::agentMessage)
            texts.append(part.text);
    }
    return texts.join(QStringLiteral("\n\n"));
}

QString AgentMessage::finalText() const
{
    qsizetype lastWork = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts.at(i).isTopLevel() && Part::isWork(parts.at(i).kind))
            lastWork = i;
    }
    QStringList texts;
    for (qsizetype i = lastWork + 1; i < parts.size(); ++i) {
        if (parts.at(i).kind == Part::Kind::text)
            texts.append(parts.at(i).text);
    }
    return texts.join(QStringLiteral("\n\n"));
}

AgentAvatarState AgentMessage::avatarState() const
{
    if (parts.isEmpty())
        return AgentAvatarState::thinking;
    for (const Part &part : parts) {
        if (part.status == Part::Status::approvalRequested)
            return AgentAvatarState::waiting;
    }
    const Part *last = nullptr;
    for (const Part &part : parts) {
        if (part.isTopLevel())
            last = &part;
    }
    if (!last)
        return AgentAvatarState::thinking;
    const bool running = last->status == Part::Status::inProgress;
    switch (last->kind) {
    case Part::Kind::text:
        return AgentAvatarState::streaming;
    case Part::Kind::reasoning:
    case Part::Kind::plan:
        return AgentAvatarState::thinking;
    case Part::Kind::search:
    case Part::Kind::webSearch:
        return running ? AgentAvatarState::searching : AgentAvatarState::working;
    case Part::Kind::agent:
        return running ? AgentAvatarState::waiting : AgentAvatarState::working;
    default:
        return AgentAvatarState::working;
    }
}

QList<AgentMessage::Part> AgentMessage::storedParts() const
{
    if (status != Status::inProgress)
        return parts;
    QList<Part> stored = parts;
    for (Part &part : stored)
        part.output.reset();
    return stored;
}

void AgentMessage::finish(const std::optional<QString> &failure)
{
    status = failure ? Status::failed : Status::completed;
    error = failure;
    workDuration = createdAt.secondsTo(Platform::Date::now());
    for (Part &part : parts) {
        if (part.status == Part::Status::inProgress)
            part.status = Part::Status::completed;
    }
}

void AgentMessage::replaceDraft(const QString &oldBody, const QString &newBody)
{
    static const QRegularExpression block(QStringLiteral("```(?:email|draft)[^\\n]*\\n([\\s\\S]*?)\\n?```"));
    const QString wanted = oldBody.trimmed();
    for (Part &part : parts) {
        if (part.kind != Part::Kind::text)
            continue;
        QRegularExpressionMatchIterator matches = block.globalMatch(part.text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (match.captured(1).trimmed() != wanted)
                continue;
            part.text.replace(match.capturedStart(1), match.capturedLength(1), newBody);
            return;
        }
    }
}

std::optional<QString> AgentMessage::answerQuestion(const QString &partId, const QList<int> &selection,
                                                    const std::optional<QString> &customAnswer)
{
    const std::optional<QString> trimmed = customAnswer ? std::optional<QString>(customAnswer->trimmed()) : std::nullopt;
    if (selection.isEmpty() && (!trimmed || trimmed->isEmpty()))
        return std::nullopt;
    for (Part &part : parts) {
        if (part.id != partId)
            continue;
        if (!part.question || part.question->selection)
            return std::nullopt;
        part.question->selection = selection;
        part.question->customAnswer = trimmed && !trimmed->isEmpty() ? trimmed : std::nullopt;
        return part.question->answerText(selection);
    }
    return std::nullopt;
}

void AgentMessage::answerApproval(const QString &approvalId, bool allowed)
{
    for (Part &part : parts) {
        if (part.approvalId == approvalId && part.status == Part::Status::approvalRequested) {
            part.status = allowed ? Part::Status::inProgress : Part::Status::denied;
            return;
        }
    }
}

void AgentMessage::addAgentMessagePart(const QString &text, const QString &toAgentId)
{
    Part part;
    part.id = AgentJson::uuidText(QUuid::createUuid()).toUpper();
    part.kind = Part::Kind::agentMessage;
    part.status = Part::Status::completed;
    part.text = text;
    part.toAgentId = toAgentId;
    parts.append(part);
}

void AgentMessage::addAppConnectionPart(const QString &slug)
{
    for (const Part &part : std::as_const(parts)) {
        if (part.kind == Part::Kind::appConnection && part.input == slug)
            return;
    }
    Part part;
    part.id = AgentJson::uuidText(QUuid::createUuid()).toUpper();
    part.kind = Part::Kind::appConnection;
    part.status = Part::Status::completed;
    part.input = slug;
    parts.append(part);
}

AgentMessage::Part AgentMessage::textPart(const QString &text)
{
    Part part;
    part.id = AgentJson::uuidText(QUuid::createUuid()).toUpper();
    part.kind = Part::Kind::text;
    part.status = Part::Status::completed;
    part.text = text;
    return part;
}

QJsonValue AgentMessage::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), idText());
    object.insert(QStringLiteral("role"), toString(role));
    object.insert(QStringLiteral("parts"), Platform::encodeList(parts, coder));
    object.insert(QStringLiteral("attachments"), Platform::encodeList(attachments, coder));
    object.insert(QStringLiteral("status"), toString(status));
    putOptional(object, QStringLiteral("error"), error);
    if (workDuration)
        object.insert(QStringLiteral("workDuration"), *workDuration);
    putOptional(object, QStringLiteral("fromAgentId"), fromAgentId);
    putOptional(object, QStringLiteral("replyToAgentId"), replyToAgentId);
    if (turnId)
        object.insert(QStringLiteral("turnId"), AgentJson::uuidText(*turnId));
    if (trigger)
        object.insert(QStringLiteral("trigger"), trigger->toJson(coder));
    putOptional(object, QStringLiteral("activity"), activity);
    putOptional(object, QStringLiteral("deviceId"), deviceId);
    QJsonObject answers;
    for (auto it = approvalAnswers.cbegin(); it != approvalAnswers.cend(); ++it)
        answers.insert(it.key(), it.value());
    object.insert(QStringLiteral("approvalAnswers"), answers);
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(createdAt));
    return object;
}

namespace {

std::expected<QMap<QString, bool>, Platform::JsonError> answersFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(ValueCoding::typeMismatch(u"Dictionary", value));
    QMap<QString, bool> answers;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isBool())
            return std::unexpected(ValueCoding::typeMismatch(u"Bool", it.value()));
        answers.insert(it.key(), it.value().toBool());
    }
    return answers;
}

} // namespace

std::expected<AgentMessage, Platform::JsonError> AgentMessage::fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentMessage message;
    message.id = VTRY(AgentJson::requiredUuid(object, u"id"));
    message.role = VTRY(requiredRaw<Role>(object, u"role", u"Role", agentMessageRoleFromString));
    // The conversation queries give SQL NULL columns as null; null lists read as empty.
    const QJsonValue parts = object.value(u"parts");
    if (parts.isUndefined())
        return std::unexpected(ValueCoding::keyNotFound(u"parts"));
    if (!parts.isNull())
        message.parts = VTRY(Platform::decodeList<Part>(parts, coder));
    const QJsonValue attachments = object.value(u"attachments");
    if (attachments.isUndefined())
        return std::unexpected(ValueCoding::keyNotFound(u"attachments"));
    if (!attachments.isNull())
        message.attachments = VTRY(Platform::decodeList<Attachment>(attachments, coder));
    message.status = VTRY(requiredRaw<Status>(object, u"status", u"Status", agentMessageStatusFromString));
    message.error = VTRY(ValueCoding::optionalString(object, u"error"));
    message.workDuration = VTRY(AgentJson::optionalDouble(object, u"workDuration"));
    message.fromAgentId = VTRY(ValueCoding::optionalString(object, u"fromAgentId"));
    message.replyToAgentId = VTRY(ValueCoding::optionalString(object, u"replyToAgentId"));
    message.turnId = VTRY(AgentJson::optionalUuid(object, u"turnId"));
    const QJsonValue trigger = object.value(u"trigger");
    if (!trigger.isUndefined() && !trigger.isNull())
        message.trigger = VTRY(AgentTurnTrigger::fromJson(trigger, coder));
    message.activity = VTRY(ValueCoding::optionalString(object, u"activity"));
    message.deviceId = VTRY(ValueCoding::optionalString(object, u"deviceId"));
    const QJsonValue answers = object.value(u"approvalAnswers");
    if (answers.isUndefined() || answers.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"approvalAnswers"));
    message.approvalAnswers = VTRY(answersFromJson(answers));
    message.createdAt = VTRY(AgentJson::requiredDate(object, u"createdAt", coder));
    return message;
}

std::expected<AgentMessage, Platform::RowError> AgentMessage::fromRow(const Platform::RowCursor &row)
{
    const auto json = [](QStringView column, const Platform::JsonError &error) {
        return rowError(column, error.message);
    };
    AgentMessage message;
    const QString idText = VTRY(row.getString(u"id"));
    const std::optional<QUuid> id = AgentJson::parseUuid(idText);
    if (!id)
        return std::unexpected(rowError(u"id", QStringLiteral("The message id is not a UUID.")));
    message.id = *id;
    message.role = VTRY(row.getString(u"role")) == u"user" ? Role::user : Role::assistant;
    const QJsonValue parts = VTRY(row.getJSONValue(u"parts"));
    auto decodedParts = Platform::decodeList<Part>(parts, Platform::JsonCoder::row());
    if (!decodedParts)
        return std::unexpected(json(u"parts", decodedParts.error()));
    message.parts = *decodedParts;
    const QJsonValue attachments = VTRY(row.getJSONValue(u"attachments"));
    auto decodedAttachments = Platform::decodeList<Attachment>(attachments, Platform::JsonCoder::row());
    if (!decodedAttachments)
        return std::unexpected(json(u"attachments", decodedAttachments.error()));
    message.attachments = *decodedAttachments;
    message.status = agentMessageStatusFromString(VTRY(row.getString(u"status"))).value_or(Status::completed);
    message.error = VTRY(row.getStringOptional(u"error"));
    message.workDuration = VTRY(row.getDoubleOptional(u"work_duration"));
    message.fromAgentId = VTRY(row.getStringOptional(u"from_agent_id"));
    message.replyToAgentId = VTRY(row.getStringOptional(u"reply_to_agent_id"));
    if (const std::optional<QString> turn = VTRY(row.getStringOptional(u"turn_id")))
        message.turnId = AgentJson::parseUuid(*turn);
    if (const std::optional<QJsonValue> trigger = VTRY(row.getJSONValueOptional(u"turn_trigger"))) {
        auto decoded = AgentTurnTrigger::fromJson(*trigger);
        if (!decoded)
            return std::unexpected(json(u"turn_trigger", decoded.error()));
        message.trigger = *decoded;
    }
    message.activity = VTRY(row.getStringOptional(u"activity"));
    message.deviceId = VTRY(row.getStringOptional(u"device_id"));
    if (const std::optional<QJsonValue> answers = VTRY(row.getJSONValueOptional(u"approval_answers"))) {
        auto decoded = answersFromJson(*answers);
        if (!decoded)
            return std::unexpected(json(u"approval_answers", decoded.error()));
        message.approvalAnswers = *decoded;
    }
    message.createdAt = VTRY(row.getDate(u"created_at"));
    return message;
}

} // namespace Vostrel
