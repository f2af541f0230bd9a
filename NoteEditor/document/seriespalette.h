#pragma once

#include <QtCore/QList>
#include <QtGui/QColor>

namespace NoteEditor {

// The series colours of charts and diagrams: the accent first, then the system purple, orange,
// blue, green, pink, yellow, teal and indigo that do not clash in hue with a colour already taken.
QList<QColor> seriesPalette(const QColor &accent);

// Two colours clash when both are saturated (> 0.2) and their hues lie within 0.05 on the circle.
bool seriesColorsClash(const QColor &a, const QColor &b);

} // namespace NoteEditor
