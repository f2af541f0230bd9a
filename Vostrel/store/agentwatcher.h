#pragma once

#include <QtCore/QString>

namespace Vostrel {

// How many of a conversation's newest settled messages the agent queries bring along.
inline constexpr int agentMessageLimit = 50;

// The part the agents and the group conversations statements share: the newest settled
// messages plus every pending one, in chronological order, as a JSON array
// ("conversation_messages"), and whether older settled ones exist
// ("conversation_has_earlier_messages"). Its two parameters are the limit and the offset.
const QString &agentMessagesSubselect();

} // namespace Vostrel
