#include "Vostrel/records/taskuseractivity.h"

#include "Vostrel/records/valuecoding.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>

namespace Vostrel {

std::expected<TaskUserActivity, Platform::JsonError> TaskUserActivity::fromJson(const QJsonValue &value,
                                                                                const Platform::JsonCoder &)
{
    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());

    const QJsonValue eventValue = object->value(u"event");
    if (eventValue.isUndefined() || eventValue.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"event"));
    auto event = ValueCoding::rawValue<Event>(eventValue, u"Event", taskUserActivityEventFromString);
    if (!event)
        return std::unexpected(event.error());

    std::optional<StatusCategory> statusCategory;
    const QJsonValue categoryValue = object->value(u"statusCategory");
    if (!categoryValue.isUndefined() && !categoryValue.isNull()) {
        auto category = statusCategoryFromJson(categoryValue);
        if (!category)
            return std::unexpected(category.error());
        statusCategory = *category;
    }
    return TaskUserActivity(*event, statusCategory);
}

QString toString(TaskUserActivity::Event event)
{
    switch (event) {
    case TaskUserActivity::Event::created:
        return QStringLiteral("created");
    case TaskUserActivity::Event::statusChanged:
        return QStringLiteral("statusChanged");
    }
    return {};
}

std::optional<TaskUserActivity::Event> taskUserActivityEventFromString(QStringView text)
{
    for (TaskUserActivity::Event event : {TaskUserActivity::Event::created, TaskUserActivity::Event::statusChanged}) {
        if (text == toString(event))
            return event;
    }
    return std::nullopt;
}

size_t qHash(const TaskUserActivity &activity, size_t seed) noexcept
{
    seed = qHashMulti(seed, int(activity.event()), activity.statusCategory().has_value());
    if (const auto category = activity.statusCategory())
        seed = qHash(*category, seed);
    return seed;
}

} // namespace Vostrel
