#include "Vostrel/records/taskagentidentity.h"

#include "Vostrel/records/valuecoding.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace Vostrel {

QJsonValue TaskAgentIdentity::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), m_name);
    if (m_agentId)
        object.insert(QStringLiteral("agentId"), *m_agentId);
    if (m_app)
        object.insert(QStringLiteral("app"), *m_app);
    return object;
}

std::expected<TaskAgentIdentity, Platform::JsonError> TaskAgentIdentity::fromJson(const QJsonValue &value,
                                                                                  const Platform::JsonCoder &)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());
    auto name = ValueCoding::requiredString(*object, u"name");
    if (!name)
        return std::unexpected(name.error());
    auto agentId = ValueCoding::optionalString(*object, u"agentId");
    if (!agentId)
        return std::unexpected(agentId.error());
    auto app = ValueCoding::optionalString(*object, u"app");
    if (!app)
        return std::unexpected(app.error());
    return TaskAgentIdentity(*name, *agentId, *app);
}

size_t qHash(const TaskAgentIdentity &identity, size_t seed) noexcept
{
    return qHashMulti(seed, identity.name(), identity.agentId().has_value(), identity.agentId().value_or(QString()),
                      identity.app().has_value(), identity.app().value_or(QString()));
}

} // namespace Vostrel
