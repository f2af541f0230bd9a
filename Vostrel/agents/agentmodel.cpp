#include "Vostrel/agents/agentmodel.h"

#include <array>

namespace Vostrel {

QString AgentModel::makerTitle(Maker maker)
{
    static constexpr std::array<QStringView, 7> titles{u"OpenAI",      u"Anthropic", u"Google", u"xAI",
                                                       u"Moonshot AI", u"MiniMax",   u"Cursor"};
    return titles[size_t(maker)].toString();
}

QString AgentModel::logoName(Maker maker)
{
    static constexpr std::array<QStringView, 7> logos{u"OpenAILogo", u"ClaudeLogo",  u"GeminiLogo", u"GrokLogo",
                                                      u"KimiLogo",   u"MiniMaxLogo", u"CursorLogo"};
    return logos[size_t(maker)].toString();
}

} // namespace Vostrel
