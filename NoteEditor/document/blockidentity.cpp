#include "NoteEditor/document/blockidentity.h"

#include <algorithm>
#include <cstdint>

namespace NoteEditor {

namespace {

struct Script
{
    std::vector<bool> removed;  // per old middle index
    std::vector<bool> inserted; // per new middle index
};

// A shortest edit script through the longest common subsequence; callers keep the table small.
Script shortestEditScript(const std::vector<const Block *> &older,
                          const std::vector<Block *> &newer)
{
    const size_t n = older.size();
    const size_t m = newer.size();
    Script script{std::vector<bool>(n, false), std::vector<bool>(m, false)};
    const size_t width = m + 1;
    std::vector<std::uint32_t> lcs((n + 1) * width, 0);
    std::vector<bool> equal(n * m, false);
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            const bool same = equalsIgnoringID(*newer[j], *older[i]);
            equal[i * m + j] = same;
            lcs[i * width + j] = same ? lcs[(i + 1) * width + j + 1] + 1
                                      : std::max(lcs[(i + 1) * width + j], lcs[i * width + j + 1]);
        }
    }
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && equal[i * m + j]
            && lcs[i * width + j] == lcs[(i + 1) * width + j + 1] + 1) {
            ++i;
            ++j;
        } else if (i < n && (j == m || lcs[(i + 1) * width + j] >= lcs[i * width + j + 1])) {
            script.removed[i++] = true;
        } else {
            script.inserted[j++] = true;
        }
    }
    return script;
}

} // namespace

void adoptBlockIDs(const std::vector<Block> &oldBlocks, std::vector<Block> &newBlocks)
{
    const size_t oldCount = oldBlocks.size();
    const size_t newCount = newBlocks.size();
    const size_t shorter = std::min(oldCount, newCount);

    size_t prefix = 0;
    while (prefix < shorter && equalsIgnoringID(newBlocks[prefix], oldBlocks[prefix])) {
        newBlocks[prefix].id = oldBlocks[prefix].id;
        ++prefix;
    }
    size_t suffix = 0;
    while (suffix < shorter - prefix
           && equalsIgnoringID(newBlocks[newCount - 1 - suffix], oldBlocks[oldCount - 1 - suffix])) {
        newBlocks[newCount - 1 - suffix].id = oldBlocks[oldCount - 1 - suffix].id;
        ++suffix;
    }

    std::vector<const Block *> older;
    for (size_t i = prefix; i < oldCount - suffix; ++i)
        older.push_back(&oldBlocks[i]);
    std::vector<Block *> newer;
    for (size_t i = prefix; i < newCount - suffix; ++i)
        newer.push_back(&newBlocks[i]);
    const size_t n = older.size();
    const size_t m = newer.size();
    if (n == 0 || m == 0)
        return;

    Script script;
    if (n * m > 250000)
        script = Script{std::vector<bool>(n, true), std::vector<bool>(m, true)};
    else
        script = shortestEditScript(older, newer);

    struct Hunk
    {
        std::vector<size_t> removed;
        std::vector<size_t> inserted;
    };
    std::vector<Hunk> hunks;
    size_t k = 0;
    size_t j = 0;
    while (k < n || j < m) {
        Hunk hunk;
        while (k < n && script.removed[k])
            hunk.removed.push_back(k++);
        while (j < m && script.inserted[j])
            hunk.inserted.push_back(j++);
        hunks.push_back(std::move(hunk));
        if (k >= n || j >= m)
            break;
        newer[j]->id = older[k]->id;
        ++k;
        ++j;
    }

    std::vector<size_t> removed;
    std::vector<size_t> inserted;
    for (size_t i = 0; i < n; ++i) {
        if (script.removed[i])
            removed.push_back(i);
    }
    for (size_t i = 0; i < m; ++i) {
        if (script.inserted[i])
            inserted.push_back(i);
    }
    std::vector<bool> removedUsed(n, false);
    std::vector<bool> insertedUsed(m, false);
    if (removed.size() * inserted.size() <= 20000) {
        for (size_t ni : inserted) {
            for (size_t ri : removed) {
                if (removedUsed[ri] || !equalsIgnoringID(*newer[ni], *older[ri]))
                    continue;
                newer[ni]->id = older[ri]->id;
                removedUsed[ri] = true;
                insertedUsed[ni] = true;
                break;
            }
        }
    }

    for (const Hunk &hunk : hunks) {
        std::vector<size_t> rs;
        std::vector<size_t> is;
        for (size_t r : hunk.removed) {
            if (!removedUsed[r])
                rs.push_back(r);
        }
        for (size_t i : hunk.inserted) {
            if (!insertedUsed[i])
                is.push_back(i);
        }
        for (size_t p = 0; p < std::min(rs.size(), is.size()); ++p) {
            if (older[rs[p]]->kind == newer[is[p]]->kind)
                newer[is[p]]->id = older[rs[p]]->id;
        }
    }
}

} // namespace NoteEditor
