#include "runtime/runtimeturn.h"

namespace AgentRuntime {

QString RuntimeTurn::promptText(bool isNewSession) const
{
    if (isNewSession && newSessionContext && !newSessionContext->isEmpty())
        return *newSessionContext + QStringLiteral("\n\n---\n\n") + text;
    return text;
}

} // namespace AgentRuntime
