#include "Vostrel/records/taskagentactivity.h"

#include "Vostrel/records/valuecoding.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace Vostrel {

TaskAgentActivity::TaskAgentActivity(TaskAgentIdentity identity, QList<TaskActivityStep> steps,
                                     std::optional<StatusCategory> statusCategory, std::optional<QString> failure)
    : m_identity(std::move(identity)), m_steps(std::move(steps)), m_statusCategory(statusCategory),
      m_failure(std::move(failure))
{
}

QJsonValue TaskAgentActivity::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("identity"), m_identity.toJson(coder));
    object.insert(QStringLiteral("steps"), Platform::encodeList(m_steps, coder));
    if (m_statusCategory)
        object.insert(QStringLiteral("statusCategory"), statusCategoryToJson(*m_statusCategory));
    if (m_failure)
        object.insert(QStringLiteral("failure"), *m_failure);
    return object;
}

std::expected<TaskAgentActivity, Platform::JsonError> TaskAgentActivity::fromJson(const QJsonValue &value,
                                                                                  const Platform::JsonCoder &coder)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());

    const QJsonValue identityValue = object->value(u"identity");
    if (identityValue.isUndefined() || identityValue.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"identity"));
    auto identity = TaskAgentIdentity::fromJson(identityValue, coder);
    if (!identity)
        return std::unexpected(identity.error());

    const QJsonValue stepsValue = object->value(u"steps");
    if (stepsValue.isUndefined() || stepsValue.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"steps"));
    if (!stepsValue.isArray())
        return std::unexpected(ValueCoding::typeMismatch(u"Array", stepsValue));
    auto steps = Platform::decodeList<TaskActivityStep>(stepsValue, coder);
    if (!steps)
        return std::unexpected(steps.error());

    std::optional<StatusCategory> statusCategory;
    const QJsonValue categoryValue = object->value(u"statusCategory");
    if (!categoryValue.isUndefined() && !categoryValue.isNull()) {
        auto category = statusCategoryFromJson(categoryValue);
        if (!category)
            return std::unexpected(category.error());
        statusCategory = *category;
    }

    auto failure = ValueCoding::optionalString(*object, u"failure");
    if (!failure)
        return std::unexpected(failure.error());
    return TaskAgentActivity(*identity, *steps, statusCategory, *failure);
}

size_t qHash(const TaskAgentActivity &activity, size_t seed) noexcept
{
    seed = qHash(activity.identity(), seed);
    for (const TaskActivityStep &step : activity.steps())
        seed = qHash(step, seed);
    seed = qHashMulti(seed, activity.steps().size(), activity.statusCategory().has_value());
    if (const auto category = activity.statusCategory())
        seed = qHash(*category, seed);
    return qHashMulti(seed, activity.failure().has_value(), activity.failure().value_or(QString()));
}

} // namespace Vostrel
