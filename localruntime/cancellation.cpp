#include "localruntime/cancellation.h"

namespace LocalRuntime {

bool CancellationToken::isCancelled() const
{
    if (!m_state)
        return false;
    std::lock_guard lock(m_state->mutex);
    return m_state->cancelled;
}

quint64 CancellationToken::onCancel(std::function<void()> handler) const
{
    if (!m_state)
        return 0;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->cancelled) {
            const quint64 id = ++m_state->nextId;
            m_state->handlers.emplace_back(id, std::move(handler));
            return id;
        }
    }
    handler();
    return 0;
}

void CancellationToken::removeHandler(quint64 id) const
{
    if (!m_state || id == 0)
        return;
    std::lock_guard lock(m_state->mutex);
    std::erase_if(m_state->handlers, [id](const auto &entry) { return entry.first == id; });
}

CancellationSource::CancellationSource()
{
    m_token.m_state = std::make_shared<CancellationToken::State>();
}

CancellationToken CancellationSource::token() const
{
    return m_token;
}

void CancellationSource::cancel()
{
    std::vector<std::pair<quint64, std::function<void()>>> handlers;
    {
        std::lock_guard lock(m_token.m_state->mutex);
        if (m_token.m_state->cancelled)
            return;
        m_token.m_state->cancelled = true;
        handlers.swap(m_token.m_state->handlers);
    }
    for (auto &entry : handlers)
        entry.second();
}

bool CancellationSource::isCancelled() const
{
    return m_token.isCancelled();
}

} // namespace LocalRuntime
