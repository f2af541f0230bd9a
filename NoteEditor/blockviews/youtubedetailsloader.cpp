#include "NoteEditor/blockviews/youtubedetailsloader.h"

namespace NoteEditor {

void YouTubeDetailsLoader::load(const QUrl &key, Completion completion)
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
    m_fetcher(key, [this, key](std::optional<YouTubeDetails> result) { finish(key, result); });
}

void YouTubeDetailsLoader::finish(const QUrl &key, const std::optional<YouTubeDetails> &result)
{
    if (result)
        m_cache.insert(key, *result);
    const auto waiting = m_waiting.take(key);
    for (const auto &completion : waiting) {
        if (completion)
            completion(result);
    }
}

std::optional<YouTubeDetails> YouTubeDetailsLoader::cached(const QUrl &key) const
{
    const auto it = m_cache.constFind(key);
    if (it == m_cache.cend())
        return std::nullopt;
    return *it;
}

} // namespace NoteEditor
