#include "Vostrel/agents/agentsmanager.h"

#include "platform/settings.h"

namespace Vostrel {

namespace {
const QString showsAgentDetailsKey = QStringLiteral("showsAgentDetails");
}

bool AgentsManager::storedShowsAgentDetails()
{
    return Platform::Settings::standard().value(showsAgentDetailsKey).toBool(false);
}

void AgentsManager::setShowsAgentDetails(bool shows)
{
    if (m_showsAgentDetails == shows)
        return;
    m_showsAgentDetails = shows;
    Platform::Settings::standard().setValue(showsAgentDetailsKey, shows);
    Q_EMIT showsAgentDetailsChanged();
}

} // namespace Vostrel
