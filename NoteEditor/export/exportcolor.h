#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

class QColor;

namespace NoteEditor {

// The fixed colours of the Word and PDF exports, as six uppercase hexadecimal digits
// (red, green, blue). Drawn, they mean the opaque sRGB colour of those three bytes.
namespace ExportColor {
inline constexpr char16_t bodyText[] = u"1F2225";
inline constexpr char16_t secondaryText[] = u"6B7075"; // quotes, ticked checklist items
inline constexpr char16_t link[] = u"0F5492";
inline constexpr char16_t rule[] = u"DCDCDC"; // rules, borders and table lines
inline constexpr char16_t codeBackground[] = u"F5F5F5";

// The opaque colour a six-digit value names; black for anything that is not six hex digits.
QColor color(QStringView hex);
} // namespace ExportColor

// Six uppercase hexadecimal digits of a colour in sRGB; "1F2225" (body text) when the colour
// cannot be converted.
QString hexString(const QColor &color);

} // namespace NoteEditor
