#include "Vostrel/agents/agentmodalproperties.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentsession.h"

#include <QtCore/QRandomGenerator>

namespace Vostrel {

const QList<ColorAsset> &AgentModalProperties::avatarColors()
{
    static const QList<ColorAsset> colors{ColorAsset::brightBlue,  ColorAsset::lightSkyBlue,   ColorAsset::vibrantOrange,
                                          ColorAsset::brightCoral, ColorAsset::deepPeriwinkle, ColorAsset::vividPink,
                                          ColorAsset::lightPurple, ColorAsset::warmTaupe,      ColorAsset::palePink};
    return colors;
}

AgentModalProperties::AgentModalProperties(const Agent *agent)
{
    if (agent) {
        name = agent->name();
        avatar = agent->avatar();
        brain = agent->brain();
        deviceId = agent->session()->deviceId();
        return;
    }
    QRandomGenerator *random = QRandomGenerator::global();
    const QList<AgentAvatarShape> &shapes = allAgentAvatarShapes();
    avatar.shape = shapes.at(random->bounded(int(shapes.size())));
    avatar.color = avatarColors().at(random->bounded(int(avatarColors().size())));
    brain = AgentBrain{false, std::nullopt, AgentEffort::high, false};
}

} // namespace Vostrel
