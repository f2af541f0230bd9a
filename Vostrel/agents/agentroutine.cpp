#include "Vostrel/agents/agentroutine.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

std::optional<Platform::Date> AgentRoutine::nextRunDate(const QLocale &locale, const QTimeZone &currentZone) const
{
    if (!isEnabled)
        return std::nullopt;
    std::optional<Platform::Date> earliest;
    for (const AgentRoutineTrigger &trigger : triggers) {
        const std::optional<Platform::Date> next = trigger.nextDate(scheduledFrom, locale, currentZone);
        if (next && (!earliest || *next < *earliest))
            earliest = next;
    }
    return earliest;
}

void AgentRoutine::setEnabled(bool enabled)
{
    if (enabled == isEnabled)
        return;
    isEnabled = enabled;
    if (!enabled)
        return;
    const bool hasOneTime = std::any_of(triggers.cbegin(), triggers.cend(), [](const AgentRoutineTrigger &trigger) {
        return trigger.kind == AgentRoutineTrigger::Kind::at;
    });
    if (!hasOneTime)
        scheduledFrom = Platform::Date::now();
}

std::optional<QUrl> AgentRoutine::webhookURL() const
{
    for (const AgentRoutineTrigger &trigger : triggers) {
        if (trigger.kind == AgentRoutineTrigger::Kind::webhook)
            return trigger.webhookURL();
    }
    return std::nullopt;
}

QJsonValue AgentRoutine::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), AgentJson::uuidText(id).toUpper());
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("prompt"), prompt);
    object.insert(QStringLiteral("triggers"), Platform::encodeList(triggers, coder));
    object.insert(QStringLiteral("apps"), QJsonArray::fromStringList(apps));
    object.insert(QStringLiteral("isEnabled"), isEnabled);
    object.insert(QStringLiteral("scheduledFrom"), coder.encodeDate(scheduledFrom));
    return object;
}

std::expected<AgentRoutine, Platform::JsonError> AgentRoutine::fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentRoutine routine;
    routine.id = VTRY(AgentJson::requiredUuid(object, u"id"));
    routine.name = VTRY(ValueCoding::requiredString(object, u"name"));
    routine.prompt = VTRY(ValueCoding::requiredString(object, u"prompt"));
    routine.triggers = VTRY(AgentJson::requiredList<AgentRoutineTrigger>(object, u"triggers", coder));
    for (const QJsonValue &app : VTRY(AgentJson::requiredArray(object, u"apps")))
        routine.apps.append(VTRY(ValueCoding::string(app)));
    routine.isEnabled = VTRY(AgentJson::requiredBool(object, u"isEnabled"));
    routine.scheduledFrom = VTRY(AgentJson::requiredDate(object, u"scheduledFrom", coder));
    return routine;
}

} // namespace Vostrel
