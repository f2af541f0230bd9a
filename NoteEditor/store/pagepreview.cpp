#include "NoteEditor/store/pagepreview.h"

#include <algorithm>

namespace NoteEditor {

namespace {

double clamp(double x, double low, double high)
{
    return std::min(std::max(x, low), high);
}

} // namespace

PagePreview PagePreview::make(const std::vector<Block> &blocks)
{
    QList<Line> lines;
    lines.reserve(maxLines);
    const auto add = [&lines](LineKind kind, double width) { lines.append(Line{kind, width}); };

    for (const Block &block : blocks) {
        if (lines.size() >= maxLines)
            break;
        const double length = double(block.text.length());
        switch (block.kind) {
        case BlockKind::title:
            add(LineKind::title, clamp(length / 26, 0.35, 1.0));
            break;
        case BlockKind::paragraph:
        case BlockKind::quote:
            // One bar per started 48 code units, the last one as long as what is left.
            for (double rest = length; rest > 0 && lines.size() < maxLines; rest -= 48)
                add(LineKind::body, clamp(rest / 48, 0.2, 1.0));
            break;
        case BlockKind::heading1:
        case BlockKind::heading2:
        case BlockKind::heading3:
            add(LineKind::heading, clamp(length / 30, 0.25, 0.85));
            break;
        case BlockKind::bullet:
        case BlockKind::numbered:
        case BlockKind::toggle:
            add(LineKind::list, clamp(length / 40, 0.3, 0.9));
            break;
        case BlockKind::checklist:
            add(LineKind::checklist, clamp(length / 40, 0.3, 0.9));
            break;
        case BlockKind::divider:
            add(LineKind::divider, 1.0);
            break;
        case BlockKind::file:
        case BlockKind::bookmark:
            add(LineKind::list, 0.45);
            break;
        case BlockKind::page:
            add(LineKind::list, 0.5);
            break;
        case BlockKind::code:
        case BlockKind::image:
        case BlockKind::video:
        case BlockKind::table:
        case BlockKind::chart:
        case BlockKind::diagram:
            add(LineKind::image, 1.0);
            break;
        }
    }
    return PagePreview(std::move(lines));
}

} // namespace NoteEditor
