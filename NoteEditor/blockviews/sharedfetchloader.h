#pragma once

#include <QtCore/QHash>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace NoteEditor {

// Fetches the value of a key once and answers later questions from its cache. Questions asked
// while a fetch runs wait for it; every waiting completion gets its result. The fetching itself
// is the host's (it owns the network): without a fetcher every question gets none.
template<typename Key, typename Value>
class SharedFetchLoader
{
public:
    using Completion = std::function<void(const std::optional<Value> &)>;
    using Fetcher = std::function<void(const Key &, std::function<void(std::optional<Value>)>)>;

    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }

    void load(const Key &key, Completion completion)
    {
        if (const auto it = m_cache.constFind(key); it != m_cache.cend()) {
            if (completion)
                completion(*it);
            return;
        }
        auto &waiting = m_waiting[key];
        waiting.push_back(std::move(completion));
        if (waiting.size() > 1)
            return;
        if (!m_fetcher) {
            finish(key, std::nullopt);
            return;
        }
        ++m_fetches;
        m_fetcher(key, [this, key](std::optional<Value> result) { finish(key, result); });
    }

    std::optional<Value> cached(const Key &key) const
    {
        const auto it = m_cache.constFind(key);
        if (it == m_cache.cend())
            return std::nullopt;
        return *it;
    }

    int fetchCount() const { return m_fetches; }

private:
    void finish(const Key &key, const std::optional<Value> &result)
    {
        if (result)
            m_cache.insert(key, *result);
        const auto waiting = m_waiting.take(key);
        for (const auto &completion : waiting) {
            if (completion)
                completion(result);
        }
    }

    Fetcher m_fetcher;
    QHash<Key, Value> m_cache;
    QHash<Key, std::vector<Completion>> m_waiting;
    int m_fetches = 0;
};

} // namespace NoteEditor
