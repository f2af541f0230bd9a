#include "NoteEditor/blockviews/linkpreviewloader.h"

namespace NoteEditor {

void LinkPreviewLoader::load(const QString &key, Completion completion)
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
    m_fetcher(key, [this, key](std::optional<LinkPreview> result) { finish(key, result); });
}

void LinkPreviewLoader::finish(const QString &key, const std::optional<LinkPreview> &result)
{
    if (result)
        m_cache.insert(key, *result);
    const auto waiting = m_waiting.take(key);
    for (const auto &completion : waiting) {
        if (completion)
            completion(result);
    }
}

std::optional<LinkPreview> LinkPreviewLoader::cached(const QString &key) const
{
    const auto it = m_cache.constFind(key);
    if (it == m_cache.cend())
        return std::nullopt;
    return *it;
}

} // namespace NoteEditor
