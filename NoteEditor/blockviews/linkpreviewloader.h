#pragma once

#include "NoteEditor/blockviews/linkpreview.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace NoteEditor {

// Fetches the LinkPreview of a url text once and answers later questions from its cache. Questions
// asked while a fetch runs wait for it; every waiting completion gets its result. The fetching
// itself is the host's (it owns the network): without a fetcher every question gets none.
class LinkPreviewLoader
{
public:
    using Completion = std::function<void(const std::optional<LinkPreview> &)>;
    using Fetcher = std::function<void(const QString &, std::function<void(std::optional<LinkPreview>)>)>;

    LinkPreviewLoader() = default;

    void setFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    void load(const QString &key, Completion completion);
    std::optional<LinkPreview> cached(const QString &key) const;
    int fetchCount() const { return m_fetches; }

private:
    void finish(const QString &key, const std::optional<LinkPreview> &result);

    Fetcher m_fetcher;
    QHash<QString, LinkPreview> m_cache;
    QHash<QString, std::vector<Completion>> m_waiting;
    int m_fetches = 0;
};

} // namespace NoteEditor
