#pragma once

#include "NoteEditor/blockviews/cardblockview.h"
#include "NoteEditor/blockviews/linkpreview.h"
#include "NoteEditor/blockviews/youtubedetails.h"

#include <optional>

namespace NoteEditor {

// A card for a web address: the page's title (or the address) and its host, the preview's
// picture at the right when one came.
class BookmarkBlockView : public CardBlockView
{
public:
    static constexpr double fullHeight = 68;
    static constexpr double compactHeight = 44;

    BookmarkBlockView(Block block, std::optional<LinkPreview> preview,
                      std::optional<YouTubeDetails> youTube, double cardHeight);

    void setPreview(std::optional<LinkPreview> preview) { m_preview = std::move(preview); }
    const std::optional<LinkPreview> &preview() const { return m_preview; }
    const std::optional<YouTubeDetails> &youTube() const { return m_youTube; }

    void draw(QPainter *painter, const QRectF &rect) override;

private:
    std::optional<LinkPreview> m_preview;
    std::optional<YouTubeDetails> m_youTube;
};

} // namespace NoteEditor
