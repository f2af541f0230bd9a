#include "Vostrel/ui/design/masonrylayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Vostrel {

MasonryLayout::MasonryLayout(Axis axis, MasonryLines lines, qreal horizontalSpacing, qreal verticalSpacing,
                             PlacementMode mode)
    : m_axis(axis), m_lines(lines), m_hSpacing(qMax<qreal>(0, horizontalSpacing)),
      m_vSpacing(qMax<qreal>(0, verticalSpacing)), m_mode(mode)
{
}

qreal MasonryLayout::resolvedSpacing(std::optional<qreal> spacing)
{
    if (!spacing)
        return 8;
    return *spacing <= 0 || !std::isfinite(*spacing) ? 0 : *spacing;
}

int MasonryLayout::lineCount(qreal a) const
{
    if (!std::isfinite(a) || a < 0)
        a = 0;
    const qreal s = m_axis == Axis::vertical ? m_hSpacing : m_vSpacing;
    const qreal maxLinesF = std::ceil((a + s) / (1 + s));
    const int maxLines = maxLinesF > 1e6 ? 1'000'000 : int(maxLinesF);
    qreal wanted = 0;
    switch (m_lines.kind) {
    case MasonryLines::Kind::fixed:
        wanted = m_lines.value;
        break;
    case MasonryLines::Kind::adaptiveMin:
    case MasonryLines::Kind::adaptiveMax: {
        const qreal l = m_lines.value <= 0 ? 0 : m_lines.value;
        const qreal q = (a + s) / (l + s);
        if (!std::isfinite(q))
            wanted = 0;
        else
            wanted = m_lines.kind == MasonryLines::Kind::adaptiveMin ? std::floor(q) : std::ceil(q);
        break;
    }
    }
    const int n = wanted > 1e6 ? 1'000'000 : int(wanted);
    return std::min(std::max(maxLines, 1), std::max(n, 1));
}

qreal MasonryLayout::lineLength(qreal a) const
{
    if (!std::isfinite(a) || a < 0)
        a = 0;
    const qreal s = m_axis == Axis::vertical ? m_hSpacing : m_vSpacing;
    const int count = lineCount(a);
    const qreal length = (a - s * (count - 1)) / count;
    return length <= 0 ? 0 : length;
}

int MasonryLayout::spanCount(const MasonryLines &span, qreal lineLength, int lineCount) const
{
    int k = 1;
    switch (span.kind) {
    case MasonryLines::Kind::fixed:
        k = std::max(int(span.value), 1);
        break;
    case MasonryLines::Kind::adaptiveMin:
    case MasonryLines::Kind::adaptiveMax: {
        const qreal q = span.value / lineLength;
        const qreal r = !std::isfinite(q) ? 0 : (span.kind == MasonryLines::Kind::adaptiveMin ? std::floor(q) : std::ceil(q));
        k = std::max(r > 1e6 ? 1'000'000 : int(r), 1);
        break;
    }
    }
    return std::min(k, lineCount);
}

MasonryLayout::Result MasonryLayout::place(const QList<QSizeF> &itemSizes, QSizeF available) const
{
    const bool vertical = m_axis == Axis::vertical;
    const qreal cross = vertical ? available.width() : available.height();
    const qreal s = vertical ? m_hSpacing : m_vSpacing;
    const qreal stackSpacing = vertical ? m_vSpacing : m_hSpacing;
    Result result;
    result.lineCount = lineCount(cross);
    result.lineLength = lineLength(cross);
    const int count = result.lineCount;
    const qreal length = result.lineLength;
    // alignments[i]: minus the stacking position where the next item of line i would start.
    std::vector<qreal> alignments(count, 0.0);
    std::vector<std::pair<qreal, int>> candidates(count);
    int currentIndex = m_mode == PlacementMode::order ? -1 : 0;
    int currentSpan = 1;
    qreal right = 1, bottom = 1;
    result.frames.reserve(itemSizes.size());
    for (const QSizeF &size : itemSizes) {
        const qreal w = std::isfinite(size.width()) ? size.width() : 0;
        const qreal h = std::isfinite(size.height()) ? size.height() : 0;
        const qreal itemCross = vertical ? w : h;
        const qreal spanF = (length + s) > 0 ? std::round((itemCross + s) / (length + s)) : 1;
        const int span = std::clamp(std::isfinite(spanF) ? int(std::min<qreal>(spanF, 1e6)) : 1, 1, std::max(count, 1));
        if (m_mode == PlacementMode::order) {
            currentIndex += currentSpan;
            currentSpan = span;
            if (currentIndex + span > count)
                currentIndex = 0;
        } else {
            currentSpan = span;
            for (int i = 0; i < count; ++i) {
                qreal value = -std::numeric_limits<qreal>::infinity();
                if (i + span <= count) {
                    value = alignments[i];
                    for (int j = i + 1; j < i + span; ++j)
                        value = std::min(value, alignments[j]);
                }
                candidates[i] = {value, i};
            }
            // The largest value wins; equal values keep ascending line order.
            const auto best = std::max_element(candidates.begin(), candidates.end(),
                                               [](const auto &a, const auto &b) { return a.first < b.first; });
            currentIndex = best->second;
        }
        const int end = std::min(count, currentIndex + span);
        qreal m = alignments[currentIndex];
        for (int i = currentIndex + 1; i < end; ++i)
            m = std::min(m, alignments[i]);
        QRectF frame;
        if (vertical) {
            for (int i = currentIndex; i < end; ++i)
                alignments[i] = m - h - stackSpacing;
            frame = QRectF(currentIndex * (length + m_hSpacing), -m, w, h);
        } else {
            for (int i = currentIndex; i < end; ++i)
                alignments[i] = m - w - stackSpacing;
            frame = QRectF(-m, currentIndex * (length + m_vSpacing), w, h);
        }
        right = std::max(right, frame.right());
        bottom = std::max(bottom, frame.bottom());
        result.frames.append(frame);
    }
    result.contentSize = QSizeF(right, bottom);
    return result;
}

} // namespace Vostrel
