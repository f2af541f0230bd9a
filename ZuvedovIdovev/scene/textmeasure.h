#pragma once

#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>

namespace ZuvedovIdovev {

// The caller's text measure: the size in points of a text at a font size in points. Layouts
// take it per call and never keep it.
using TextMeasure = std::function<QSizeF(const QString &text, double fontSize)>;

// Wraps a caller's measure so that layouts never see a negative, infinite or NaN extent (such an
// extent becomes 0) and an empty measure measures everything as 0 x 0.
TextMeasure sanitizedMeasure(TextMeasure measure);

} // namespace ZuvedovIdovev
