#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>

namespace Vostrel {

// A request to bring up and focus an agent's prompt bar; every request is a new one.
struct AgentPromptRequest
{
    QString agentId;
    QUuid id = QUuid::createUuid();

    bool operator==(const AgentPromptRequest &) const = default;
};

} // namespace Vostrel
