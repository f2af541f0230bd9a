#pragma once

#include "NoteEditor/blockviews/youtubedetails.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace NoteEditor {

// Fetches the YouTubeDetails of a video URL once and answers later questions from its cache. Questions
// asked while a fetch runs wait for it; every waiting completion gets its result. The fetching
// itself is the host's (it owns the network): without a fetcher every question gets none.
class YouTubeDetailsLoader
{
public:
    using Completion = std::function<void(const std::optional<YouTubeDetails> &)>;
    using Fetcher = std::function<void(const QUrl &, std::function<void(std::optional<YouTubeDetails>)>)>;

    YouTubeDetailsLoader() = default;

    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    void load(const QUrl &key, Completion completion);
    std::optional<YouTubeDetails> cached(const QUrl &key) const;
    int fetchCount() const { return m_fetches; }

private:
    void finish(const QUrl &key, const std::optional<YouTubeDetails> &result);

    Fetcher m_fetcher;
    QHash<QUrl, YouTubeDetails> m_cache;
    QHash<QUrl, std::vector<Completion>> m_waiting;
    int m_fetches = 0;
};

} // namespace NoteEditor
