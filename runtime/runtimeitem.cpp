#include "runtime/runtimeitem.h"

namespace AgentRuntime {

bool RuntimeItem::isWork(Kind kind)
{
    return kind != Kind::message && kind != Kind::reasoning && kind != Kind::status;
}

} // namespace AgentRuntime
