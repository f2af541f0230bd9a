#pragma once

#include "NoteEditor/document/chartref.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <optional>

namespace NoteEditor {

// Draws a chart block's content framed at a width: a title when the chart has one, and one bar
// group per label with a bar per series. Series i takes colour i mod n of the series palette
// (n its length) at opacity 0.6 to the power i div n.
//
// The chart object is read as {"title": text, "labels": [text], "series": [{"name": text,
// "values": [number]}]}; what does not fit that reading is left out.
class ChartImageRenderer
{
public:
    ChartImageRenderer(const QColor &accent, bool dark, double width, ChartRef chart);

    // 270 points with a title, 232 without.
    double height() const;
    void setScale(double scale) { m_scale = scale; }
    double scale() const { return m_scale; }
    // Absent when the chart has no decoded object.
    std::optional<QImage> image() const;

    // The colour of series i over the palette.
    static QColor seriesColor(const QList<QColor> &palette, int index);

private:
    QColor m_accent;
    bool m_dark;
    double m_width;
    ChartRef m_chart;
    double m_scale = 1;
};

} // namespace NoteEditor
