#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QList>

#include <utility>
#include <vector>

namespace NoteEditor {

// The abstract picture of a note that thumbnails and sub-page blocks draw: at most nine bars
// standing for the title, headings, text, list items and media. Widths depend on text lengths
// only, never on characters or fonts.
class PagePreview
{
public:
    enum class LineKind { title, heading, body, list, checklist, image, divider };

    struct Line
    {
        LineKind kind = LineKind::body;
        double width = 1.0; // fraction of the available width
        friend bool operator==(const Line &, const Line &) = default;
    };

    static constexpr int maxLines = 9;

    PagePreview() = default;
    explicit PagePreview(QList<Line> lines) : m_lines(std::move(lines)) {}

    // The preview of a whole block list, title block included.
    static PagePreview make(const std::vector<Block> &blocks);

    const QList<Line> &lines() const { return m_lines; }

    friend bool operator==(const PagePreview &, const PagePreview &) = default;

private:
    // Shared on copy: summaries are copied whole on every reload.
    QList<Line> m_lines;
};

} // namespace NoteEditor
