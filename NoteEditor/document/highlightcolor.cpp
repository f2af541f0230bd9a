#include "NoteEditor/document/highlightcolor.h"

namespace NoteEditor {

const std::array<HighlightColor, 6> &allHighlightColors()
{
    static const std::array<HighlightColor, 6> colors = {
        HighlightColor::purple, HighlightColor::blue,   HighlightColor::green,
        HighlightColor::yellow, HighlightColor::orange, HighlightColor::pink,
    };
    return colors;
}

QString highlightColorRawValue(HighlightColor color)
{
    switch (color) {
    case HighlightColor::purple: return QStringLiteral("purple");
    case HighlightColor::blue: return QStringLiteral("blue");
    case HighlightColor::green: return QStringLiteral("green");
    case HighlightColor::yellow: return QStringLiteral("yellow");
    case HighlightColor::orange: return QStringLiteral("orange");
    case HighlightColor::pink: return QStringLiteral("pink");
    }
    return {};
}

std::optional<HighlightColor> highlightColorFromRawValue(QStringView rawValue)
{
    for (HighlightColor color : allHighlightColors()) {
        if (rawValue == highlightColorRawValue(color))
            return color;
    }
    return std::nullopt;
}

QColor highlightColorBaseColor(HighlightColor color)
{
    // The system colours of the light appearance.
    switch (color) {
    case HighlightColor::purple: return QColor(175, 82, 222);
    case HighlightColor::blue: return QColor(0, 122, 255);
    case HighlightColor::green: return QColor(52, 199, 89);
    case HighlightColor::yellow: return QColor(255, 204, 0);
    case HighlightColor::orange: return QColor(255, 149, 0);
    case HighlightColor::pink: return QColor(255, 45, 85);
    }
    return {};
}

} // namespace NoteEditor
