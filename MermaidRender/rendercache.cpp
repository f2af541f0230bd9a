#include "MermaidRender/rendercache.h"

namespace MermaidRender {

RenderKey::RenderKey(QString source, QString theme, QString spacing)
    : m_source(std::move(source)), m_theme(std::move(theme)), m_spacing(std::move(spacing))
{
    m_hash = qHashMulti(0, m_theme, m_spacing, m_source);
}

RenderCache::RenderCache(qint64 costLimit) : m_limit(costLimit) {}

RenderCache &RenderCache::shared()
{
    static RenderCache cache;
    return cache;
}

RenderCache::EntryPtr RenderCache::find(const RenderKey &key)
{
    std::lock_guard lock(m_mutex);
    auto it = m_slots.find(key);
    if (it == m_slots.end())
        return nullptr;
    m_ages.splice(m_ages.begin(), m_ages, it->age);
    return it->entry;
}

void RenderCache::insertLocked(const RenderKey &key, EntryPtr entry, qint64 cost)
{
    if (!entry)
        return;
    cost = std::max<qint64>(cost, 1);
    if (auto it = m_slots.find(key); it != m_slots.end()) {
        m_total -= it->cost;
        m_ages.erase(it->age);
        m_slots.erase(it);
    }
    if (cost > m_limit)
        return; // larger than the whole budget: handed out, never kept
    m_ages.push_front(key);
    m_slots.insert(key, Slot{std::move(entry), cost, m_ages.begin()});
    m_total += cost;
    while (m_total > m_limit && !m_ages.empty()) {
        const RenderKey oldest = m_ages.back();
        m_ages.pop_back();
        m_total -= m_slots.value(oldest).cost;
        m_slots.remove(oldest);
    }
}

void RenderCache::insert(const RenderKey &key, EntryPtr entry, qint64 cost)
{
    std::lock_guard lock(m_mutex);
    insertLocked(key, std::move(entry), cost);
}

RenderCache::EntryPtr RenderCache::obtain(const RenderKey &key,
                                          const std::function<std::pair<EntryPtr, qint64>()> &render)
{
    std::unique_lock lock(m_mutex);
    if (auto it = m_slots.find(key); it != m_slots.end()) {
        m_ages.splice(m_ages.begin(), m_ages, it->age);
        return it->entry;
    }
    if (auto it = m_inFlight.find(key); it != m_inFlight.end()) {
        std::shared_future<EntryPtr> pending = *it;
        lock.unlock();
        return pending.get();
    }
    std::promise<EntryPtr> promise;
    m_inFlight.insert(key, promise.get_future().share());
    ++m_renders;
    lock.unlock();
    std::pair<EntryPtr, qint64> result;
    try {
        result = render();
    } catch (...) {
        lock.lock();
        m_inFlight.remove(key);
        lock.unlock();
        promise.set_value(nullptr);
        throw;
    }
    lock.lock();
    insertLocked(key, result.first, result.second);
    m_inFlight.remove(key);
    lock.unlock();
    promise.set_value(result.first);
    return result.first;
}

qint64 RenderCache::totalCost() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

qsizetype RenderCache::count() const
{
    std::lock_guard lock(m_mutex);
    return m_slots.size();
}

qint64 RenderCache::renderCount() const
{
    std::lock_guard lock(m_mutex);
    return m_renders;
}

void RenderCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_slots.clear();
    m_ages.clear();
    m_total = 0;
}

} // namespace MermaidRender
