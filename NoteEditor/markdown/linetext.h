#pragma once

#include "NoteEditor/document/attributedtext.h"

#include <QtCore/QString>

namespace NoteEditor {
class InlineParser;
}

namespace NoteEditor::LineText {

// Characters that end or split a line when written raw (LF, CR, VT, FF, NEL, LS, PS).
inline bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x0E)
        return u >= 0x0A;
    return u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Written inline text at a place where the reader trims white space (after a block's marker, at
// the edges of a table cell): an edge white-space character becomes "&#N;" and a literal "&#" at
// the start (or an entity at the end) gets a backslash.
QString protectEdges(const QString &written, bool trailingToo);
// The same, in place on what follows `start` in output.
void protectEdgesFrom(QString &output, qsizetype start, bool trailingToo);

// Reads inline text, first turning such edge marks back into their characters.
AttributedText readInline(QStringView raw, bool trailingToo);
// The same, appended to target through a parser that is reused from line to line.
void readInline(QStringView raw, bool trailingToo, InlineParser &parser, AttributedText &target);

} // namespace NoteEditor::LineText
