#pragma once

#include "NoteEditor/document/attributedtext.h"
#include "NoteEditor/markdown/inlinemarkdown.h"

#include <QtCore/QString>

#include <optional>
#include <string>
#include <vector>

namespace NoteEditor {

// Reads inline syntax. One parser serves any number of texts: its tables and its output buffers
// keep their memory, so reading a note's lines allocates only the results, each at its final size.
// Every question (is there a closing marker, where does this bracket close) is answered from
// tables or scans that never pass a character twice, so hostile lines stay linear.
class InlineParser
{
public:
    // Appends the styled text of `characters` to target, starting from `styles`.
    void parse(QStringView characters, AttributedText &target, const InlineStyles &styles = {});
    // At a "[" at `position`: the link that starts there, if any.
    std::optional<InlineMarkdown::Link> parseLink(QStringView characters, qsizetype position);

private:
    enum Marker { Bold, Strike, Highlight, Italic, UnderlineClose, MarkerCount };

    void reset(QStringView text);
    void parseRange(qsizetype begin, qsizetype end, InlineStyles styles, int depth);
    void put(QStringView characters, const InlineStyles &styles);
    std::optional<InlineMarkdown::Link> linkAt(qsizetype position, qsizetype end);
    bool hasClosingMarker(Marker marker, qsizetype start, qsizetype end);
    bool matches(qsizetype pos, qsizetype end, QStringView marker) const
    {
        // Compared in place: this runs at every special character of every line.
        if (end - pos < marker.size())
            return false;
        for (qsizetype i = 0; i < marker.size(); ++i) {
            if (m_text[pos + i] != marker[i])
                return false;
        }
        return true;
    }

    QStringView m_text;
    // Per marker: the first occurrence at or after m_scannedFrom, as found by the last scan.
    // Starts only grow while a text is read, so each scan begins where the last one's answer
    // no longer holds and no character is scanned twice.
    qsizetype m_found[MarkerCount] = {};
    qsizetype m_scannedFrom[MarkerCount] = {};
    std::u16string m_out;
    std::vector<AttributedText::Run> m_runs;
    // Every "[" (outside escapes) and "(" from the first link asked for on, in order, with the
    // position of its partner or -1; built in one pass the first time a link is asked for.
    struct Pair
    {
        qsizetype open;
        qsizetype close;
    };
    void findPairs(qsizetype from);
    // Questions come from left to right, so a cursor per list finds each pair in constant time.
    static qsizetype partner(const std::vector<Pair> &pairs, size_t &cursor, qsizetype open);

    std::vector<Pair> m_brackets;
    std::vector<Pair> m_parens;
    size_t m_bracketCursor = 0;
    size_t m_parenCursor = 0;
    std::vector<size_t> m_stack;
    bool m_pairsFound = false;
};

} // namespace NoteEditor
