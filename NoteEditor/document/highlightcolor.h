#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <optional>

namespace NoteEditor {

// The six highlight colours of inline text, by their raw values.
enum class HighlightColor {
    purple,
    blue,
    green,
    yellow,
    orange,
    pink,
};

const std::array<HighlightColor, 6> &allHighlightColors();
QString highlightColorRawValue(HighlightColor color);
// Exact, case-sensitive match of the whole string; anything else is no colour.
std::optional<HighlightColor> highlightColorFromRawValue(QStringView rawValue);
// The system colour of the case (light appearance values).
QColor highlightColorBaseColor(HighlightColor color);

inline size_t qHash(HighlightColor color, size_t seed = 0)
{
    return qHash(highlightColorRawValue(color), seed);
}

} // namespace NoteEditor
