#include "NoteEditor/document/attributedtext.h"

#include <algorithm>

namespace NoteEditor {

AttributedText::Runs::Runs(const AttributedText &text)
    : m_list(&text.m_runs)
{
    if (text.m_runs.empty() && !text.m_string.isEmpty())
        m_plain = Run{0, text.m_string.size(), {}};
}

AttributedText::AttributedText(QString string, const InlineStyles &styles)
    : m_string(std::move(string))
{
    if (!m_string.isEmpty() && !styles.isEmpty())
        m_runs.push_back({0, m_string.size(), styles});
}

void AttributedText::materialise()
{
    if (m_runs.empty() && !m_string.isEmpty())
        m_runs.push_back({0, m_string.size(), {}});
}

InlineStyles AttributedText::stylesAt(qsizetype position) const
{
    // A plain text is unstyled everywhere, like any position outside a text.
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                               [](qsizetype p, const Run &run) { return p < run.start; });
    if (it == m_runs.begin())
        return {};
    --it;
    if (position >= it->start + it->length)
        return {};
    return it->styles;
}

void AttributedText::append(QStringView string, const InlineStyles &styles)
{
    if (string.isEmpty())
        return;
    const qsizetype start = m_string.size();
    if (m_runs.empty() && styles.isEmpty()) {
        m_string.append(string);
        return;
    }
    materialise();
    m_string.append(string);
    if (!m_runs.empty() && m_runs.back().styles == styles)
        m_runs.back().length += string.size();
    else
        m_runs.push_back({start, string.size(), styles});
}

void AttributedText::appendRuns(QStringView string, std::span<Run> runs)
{
    if (string.isEmpty())
        return;
    const qsizetype start = m_string.size();
    // The common case, a plain text onto a plain text, stays without a run list.
    const bool plain = m_runs.empty() && runs.size() == 1 && runs.front().styles.isEmpty();
    if (!plain)
        materialise();
    m_string.reserve(start + string.size());
    m_string.append(string);
    if (plain)
        return;
    auto run = runs.begin();
    if (!m_runs.empty() && run != runs.end() && m_runs.back().styles == run->styles) {
        m_runs.back().length += run->length;
        ++run;
    }
    m_runs.reserve(m_runs.size() + size_t(runs.end() - run));
    for (; run != runs.end(); ++run)
        m_runs.push_back({start + run->start, run->length, std::move(run->styles)});
}

void AttributedText::append(const AttributedText &other)
{
    for (const Run &run : other.runs())
        append(QStringView(other.m_string).mid(run.start, run.length), run.styles);
}

template<typename F>
void AttributedText::editRange(qsizetype start, qsizetype length, F &&edit)
{
    start = std::clamp<qsizetype>(start, 0, m_string.size());
    const qsizetype end = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), start,
                                                m_string.size());
    if (start == end)
        return;
    materialise();
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + 2);
    for (const Run &run : m_runs) {
        const qsizetype runEnd = run.start + run.length;
        if (runEnd <= start || run.start >= end) {
            runs.push_back(run);
            continue;
        }
        if (run.start < start)
            runs.push_back({run.start, start - run.start, run.styles});
        const qsizetype inStart = std::max(run.start, start);
        const qsizetype inEnd = std::min(runEnd, end);
        Run inside{inStart, inEnd - inStart, run.styles};
        edit(inside.styles);
        runs.push_back(inside);
        if (runEnd > end)
            runs.push_back({end, runEnd - end, run.styles});
    }
    m_runs = std::move(runs);
    normalise();
}

void AttributedText::normalise()
{
    std::vector<Run> merged;
    merged.reserve(m_runs.size());
    for (const Run &run : m_runs) {
        if (run.length <= 0)
            continue;
        if (!merged.empty() && merged.back().styles == run.styles)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    if (merged.size() == 1 && merged.front().styles.isEmpty())
        merged.clear();
    m_runs = std::move(merged);
}

void AttributedText::addAttribute(QStringView key, const QVariant &value, qsizetype start,
                                  qsizetype length)
{
    editRange(start, length, [&](InlineStyles &styles) { styles.set(key, value); });
}

void AttributedText::removeAttribute(QStringView key, qsizetype start, qsizetype length)
{
    editRange(start, length, [&](InlineStyles &styles) { styles.remove(key); });
}

void AttributedText::setStyles(const InlineStyles &styles, qsizetype start, qsizetype length)
{
    editRange(start, length, [&](InlineStyles &target) { target = styles; });
}

AttributedText AttributedText::mid(qsizetype start, qsizetype length) const
{
    start = std::clamp<qsizetype>(start, 0, m_string.size());
    const qsizetype end = length < 0 ? m_string.size()
                                     : std::clamp<qsizetype>(start + length, start, m_string.size());
    AttributedText result;
    for (const Run &run : runs()) {
        const qsizetype s = std::max(run.start, start);
        const qsizetype e = std::min(run.start + run.length, end);
        if (s < e)
            result.append(QStringView(m_string).mid(s, e - s), run.styles);
    }
    return result;
}

void copyAttributeValue(AttributedText &target, QStringView key, const AttributedText &source,
                        qsizetype start, qsizetype length)
{
    const qsizetype end = start + std::max<qsizetype>(length, 0);
    for (const AttributedText::Run &run : source.runs()) {
        const qsizetype s = std::max(run.start, start);
        const qsizetype e = std::min(run.start + run.length, end);
        if (s >= e || !run.styles.has(key))
            continue;
        target.addAttribute(key, run.styles.value(key), s, e - s);
    }
}

} // namespace NoteEditor
