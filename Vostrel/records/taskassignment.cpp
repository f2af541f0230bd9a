#include "Vostrel/records/taskassignment.h"

#include "Vostrel/records/taskassignee.h"
#include "Vostrel/records/valuecoding.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

const QString agentKey = QStringLiteral("agent");
const QString mcpAgentKey = QStringLiteral("mcpAgent");

} // namespace

std::optional<QString> TaskAssignment::AIAssignee::agentId() const
{
    return isAgent() ? std::optional<QString>(m_value) : std::nullopt;
}

std::optional<QString> TaskAssignment::AIAssignee::mcpAgentName() const
{
    return isMcpAgent() ? std::optional<QString>(m_value) : std::nullopt;
}

QJsonValue TaskAssignment::AIAssignee::toJson(const Platform::JsonCoder &) const
{
    QJsonObject payload;
    if (isAgent())
        payload.insert(QStringLiteral("id"), m_value);
    else
        payload.insert(QStringLiteral("name"), m_value);
    return ValueCoding::keyedCase(isAgent() ? agentKey : mcpAgentKey, payload);
}

std::expected<TaskAssignment::AIAssignee, Platform::JsonError>
TaskAssignment::AIAssignee::fromJson(const QJsonValue &value, const Platform::JsonCoder &)
{
    auto keyed = ValueCoding::singleKeyedCase(value, {agentKey, mcpAgentKey});
    if (!keyed)
        return std::unexpected(keyed.error());
    if (keyed->name == agentKey) {
        auto id = ValueCoding::requiredString(keyed->payload, u"id");
        if (!id)
            return std::unexpected(id.error());
        return AIAssignee::agent(*id);
    }
    auto name = ValueCoding::requiredString(keyed->payload, u"name");
    if (!name)
        return std::unexpected(name.error());
    return AIAssignee::mcpAgent(*name);
}

TaskAssignment::TaskAssignment(std::optional<QString> assigneeId, std::optional<AIAssignee> aiAssignee,
                               std::optional<Platform::Date> delegatedAt)
    : m_assigneeId(std::move(assigneeId)), m_aiAssignee(std::move(aiAssignee)), m_delegatedAt(delegatedAt)
{
}

void TaskAssignment::assign(const std::optional<TaskAssignee> &assignee,
                            const std::optional<QString> &currentUserAssigneeId)
{
    if (!assignee) {
        *this = TaskAssignment();
        return;
    }

    std::optional<AIAssignee> chosen;
    switch (assignee->kind()) {
    case TaskAssignee::Kind::member: {
        const WorkspaceMember member = *assignee->workspaceMember();
        // A pending invitee has no user id yet; the e-mail stands in for it.
        m_assigneeId = member.userId ? member.userId : std::optional<QString>(member.email);
        m_aiAssignee.reset();
        m_delegatedAt.reset();
        return;
    }
    case TaskAssignee::Kind::agent:
        chosen = AIAssignee::agent(assignee->agentId().value_or(QString()));
        break;
    case TaskAssignee::Kind::mcpAgent:
        chosen = AIAssignee::mcpAgent(assignee->mcpAgentValue()->name);
        break;
    }

    // Choosing the AI agent already set keeps its delegation time.
    if (m_aiAssignee == chosen)
        return;
    if (!m_assigneeId)
        m_assigneeId = currentUserAssigneeId;
    m_delegatedAt.reset();
    m_aiAssignee = chosen;
}

bool TaskAssignment::isAwaitingAgent() const
{
    return m_aiAssignee && m_aiAssignee->isAgent() && !m_delegatedAt;
}

QJsonValue TaskAssignment::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    if (m_assigneeId)
        object.insert(QStringLiteral("assigneeId"), *m_assigneeId);
    if (m_aiAssignee)
        object.insert(QStringLiteral("aiAssignee"), m_aiAssignee->toJson(coder));
    if (m_delegatedAt)
        object.insert(QStringLiteral("delegatedAt"), coder.encodeDate(*m_delegatedAt));
    return object;
}

std::expected<TaskAssignment, Platform::JsonError> TaskAssignment::fromJson(const QJsonValue &value,
                                                                            const Platform::JsonCoder &coder)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());

    auto assigneeId = ValueCoding::optionalString(*object, u"assigneeId");
    if (!assigneeId)
        return std::unexpected(assigneeId.error());

    std::optional<AIAssignee> aiAssignee;
    const QJsonValue aiValue = object->value(u"aiAssignee");
    if (!aiValue.isUndefined() && !aiValue.isNull()) {
        auto decoded = AIAssignee::fromJson(aiValue, coder);
        if (!decoded)
            return std::unexpected(decoded.error());
        aiAssignee = *decoded;
    }

    std::optional<Platform::Date> delegatedAt;
    const QJsonValue dateValue = object->value(u"delegatedAt");
    if (!dateValue.isUndefined() && !dateValue.isNull()) {
        auto decoded = coder.decodeDate(dateValue);
        if (!decoded)
            return std::unexpected(decoded.error());
        delegatedAt = *decoded;
    }
    return TaskAssignment(*assigneeId, aiAssignee, delegatedAt);
}

size_t qHash(const TaskAssignment::AIAssignee &assignee, size_t seed) noexcept
{
    return qHashMulti(seed, int(assignee.kind()), assignee.value());
}

size_t qHash(const TaskAssignment &assignment, size_t seed) noexcept
{
    seed = qHashMulti(seed, assignment.assigneeId().has_value(), assignment.assigneeId().value_or(QString()));
    seed = qHashMulti(seed, assignment.aiAssignee().has_value());
    if (const auto ai = assignment.aiAssignee())
        seed = qHash(*ai, seed);
    seed = qHashMulti(seed, assignment.delegatedAt().has_value());
    if (const auto date = assignment.delegatedAt())
        seed = Platform::qHash(*date, seed);
    return seed;
}

} // namespace Vostrel
