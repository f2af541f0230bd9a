#pragma once

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::DiagramNumbers {

// The one checked way from a computed double to an integer: nothing for a value that is not
// finite or does not fit a signed 64-bit integer after the cut.
std::optional<qint64> truncated(double value);
// Nearest integer, halves away from zero; nothing as for `truncated`.
std::optional<qint64> rounded(double value);

// Decimal text of the truncated or rounded value; "?" when there is none, so a report never
// writes an undefined conversion.
QString truncatedText(double value);
QString roundedText(double value);

// `value` with a fixed number of decimals, rounded as the C library rounds.
QString fixed(double value, int decimals);
// The shortest decimal text that reads back to `value`, always with a fractional part ("1.0",
// "0.75"); "nan", "inf" and "-inf" for the values that have no digits.
QString shortest(double value);
// `value` rounded to `decimals` the way `fixed` writes it, read back.
double quantized(double value, int decimals);

} // namespace ZuvedovIdovev::DiagramNumbers
