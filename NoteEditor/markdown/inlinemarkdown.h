#pragma once

#include "NoteEditor/document/attributedtext.h"
#include "NoteEditor/document/highlightcolor.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace NoteEditor::InlineMarkdown {

// One open style while a text is written, in the order markers open: link, highlight,
// underline, strike, bold, italic.
struct Token
{
    enum class Kind { link, highlight, underline, strike, bold, italic };
    Kind kind = Kind::bold;
    QString url;                                          // link only
    HighlightColor color = HighlightColor::purple;        // highlight only
    friend bool operator==(const Token &, const Token &) = default;
};

QString openingMarker(const Token &token);
QString closingMarker(const Token &token);

// Writes one run: closes what the run no longer has, opens what it newly has, escapes its text.
void appendRun(const InlineStyles &styles, QStringView run, std::vector<Token> &openMarkers,
               QString &output);
// Closes the tokens, last first, before any trailing spaces of the output.
void closeMarkers(std::span<const Token> tokens, QString &output);
QString escapeText(QStringView text);

// The whole inline text of a styled text.
QString write(const AttributedText &text);
// The same, appended to output.
void write(const AttributedText &text, QString &output);

// Reads inline syntax and appends the styled text to target, starting from `styles`. Never fails:
// unknown syntax stays literal. Linear in the length of the text.
void parse(QStringView characters, AttributedText &target, const InlineStyles &styles = {});
AttributedText read(QStringView characters);

struct Link
{
    qsizetype textStart = 0;
    qsizetype textLength = 0;
    QString url;
    qsizetype end = 0; // position after the ")"
};
// At a "[" at `position`: the link that starts there, if any.
std::optional<Link> parseLink(QStringView characters, qsizetype position);

} // namespace NoteEditor::InlineMarkdown
