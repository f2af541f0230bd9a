#include "Vostrel/agents/agentbrain.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

AgentModel AgentBrain::resolvedModel(AgentHarness harness) const
{
    if (modelId) {
        for (const AgentModel &model : models(harness)) {
            if (model.id == *modelId)
                return model;
        }
    }
    return defaultModel(harness);
}

bool AgentBrain::usesFastMode(AgentHarness harness) const
{
    if (!isFast)
        return false;
    switch (harness) {
    case AgentHarness::vostrel:
    case AgentHarness::codex:
        return true;
    case AgentHarness::claudeCode:
        return resolvedModel(harness).id.contains(QLatin1String("opus"));
    case AgentHarness::cursor:
        return false;
    }
    return false;
}

QJsonValue AgentBrain::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("runsInCloud"), runsInCloud);
    if (modelId)
        object.insert(QStringLiteral("model"), *modelId);
    object.insert(QStringLiteral("effort"), toString(effort));
    object.insert(QStringLiteral("isFast"), isFast);
    return object;
}

std::expected<AgentBrain, Platform::JsonError> AgentBrain::fromJson(const QJsonValue &value, const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentBrain brain;
    brain.runsInCloud = VTRY(AgentJson::requiredBool(object, u"runsInCloud"));
    brain.modelId = VTRY(ValueCoding::optionalString(object, u"model"));
    const QJsonValue effort = object.value(u"effort");
    if (effort.isUndefined() || effort.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"effort"));
    brain.effort = VTRY(ValueCoding::rawValue<AgentEffort>(effort, u"AgentEffort", agentEffortFromString));
    brain.isFast = VTRY(AgentJson::requiredBool(object, u"isFast"));
    return brain;
}

} // namespace Vostrel
