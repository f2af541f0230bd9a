#pragma once

#include "NoteEditor/blockviews/cardblockview.h"
#include "NoteEditor/blockviews/youtubedetails.h"

#include <optional>

namespace NoteEditor {

// A video card: the poster frame (a placeholder with a play mark until a picture is drawn
// over it) and a caption with the video's name and, when known, its channel and length.
class VideoBlockView : public CardBlockView
{
public:
    static constexpr double captionHeight = 40;

    explicit VideoBlockView(Block block);

    void setDetails(std::optional<YouTubeDetails> details) { m_details = std::move(details); }
    const std::optional<YouTubeDetails> &details() const { return m_details; }

    // The poster inside the card: x = indent x 24, y = 6, across the rest of the width, 16:9.
    QRectF posterRect() const;
    // The block's height at a width, spacing included.
    static double blockHeight(int indent, double width);

    void draw(QPainter *painter, const QRectF &rect) override;

private:
    static double posterHeight(double posterWidth);
    std::optional<YouTubeDetails> m_details;
};

} // namespace NoteEditor
