#include "Vostrel/agents/agentvoice.h"

#include <array>

namespace Vostrel {

namespace {
constexpr std::array<QStringView, 8> rawValues{u"erato", u"helios", u"castor", u"rhea",
                                               u"ares",  u"mira",   u"orion",  u"eos"};
}

const QList<AgentVoice> &allAgentVoices()
{
    static const QList<AgentVoice> all = [] {
        QList<AgentVoice> voices;
        for (size_t i = 0; i < rawValues.size(); ++i)
            voices.append(AgentVoice(i));
        return voices;
    }();
    return all;
}

QString toString(AgentVoice voice)
{
    return rawValues[size_t(voice)].toString();
}

AgentVoice agentVoiceFromString(QStringView text)
{
    for (size_t i = 0; i < rawValues.size(); ++i) {
        if (rawValues[i] == text)
            return AgentVoice(i);
    }
    return AgentVoice::erato;
}

} // namespace Vostrel
