#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace ZuvedovIdovev::DiagramText {

// Character classes of the diagram readers, on Unicode code points.

// Tab and the Unicode space separators: what trimming a line removes (never line breaks).
bool isHorizontalSpace(char32_t c);
// Unicode White_Space, as the "\s" of diagram patterns means it.
bool isPatternSpace(char32_t c);
// Unicode letters and numbers.
bool isLetterOrNumber(char32_t c);
// Letters, numbers and "_": what ids are made of. Combining marks count with them, so an id
// reads the same whether its accented letters are precomposed or decomposed.
bool isIdCharacter(char32_t c);

// The code point at `index` (a lone surrogate stands for itself) and its length in UTF-16.
char32_t codePointAt(QStringView text, qsizetype index);
qsizetype codePointLength(QStringView text, qsizetype index);
// The code point that ends just before `index`.
char32_t codePointBefore(QStringView text, qsizetype index);

QStringView trimmed(QStringView text);
// Whether `text` begins with `keyword` followed by a space, a tab or its end.
bool startsWithKeyword(QStringView text, QStringView keyword);
// Whether `text` begins with `keyword` as a whole word: followed by its end or by a character
// that cannot continue an id.
bool startsWithWord(QStringView text, QStringView keyword);

// User-perceived characters (grapheme clusters).
qsizetype characterCount(QStringView text);
// At most `limit` characters unchanged; a longer text is cut to `limit - 3` characters and "…".
QString shortened(QStringView text, qsizetype limit = 60);

// Pieces between line feeds, empty ones kept. A carriage return before a line feed belongs to
// the line break, so text with CR LF line ends reads as it does with LF.
QList<QStringView> splitLines(QStringView text);

// The text without a leading byte-order mark and with CR LF line ends turned into LF.
QString normalizedSource(QStringView text);

} // namespace ZuvedovIdovev::DiagramText
