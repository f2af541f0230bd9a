#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace Vostrel {

// The voice an agent speaks with in voice calls; stored as its raw text.
enum class AgentVoice { erato, helios, castor, rhea, ares, mira, orion, eos };

const QList<AgentVoice> &allAgentVoices();
QString toString(AgentVoice voice);
// Exact raw values only; anything else (other letter case, empty) is erato.
AgentVoice agentVoiceFromString(QStringView text);

} // namespace Vostrel
