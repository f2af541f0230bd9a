#include "runtime/runtimeapproval.h"

namespace AgentRuntime {

RuntimeApproval::RuntimeApproval(std::optional<QString> itemId, QString title, Reply reply)
    : m_id(QUuid::createUuid()), m_itemId(std::move(itemId)), m_title(std::move(title)), m_reply(std::move(reply))
{
}

void RuntimeApproval::reply(bool allowed) const
{
    if (m_reply)
        m_reply(allowed);
}

} // namespace AgentRuntime
