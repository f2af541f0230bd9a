#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

// Pieces the flowchart layout tests build their charts and measure their text with.
namespace flowchartfixtures {

// 6 points per character at 12 points, line height size + 2; the empty text is 0 x 0.
inline QSizeF fakeMeasure(const QString &text, double size)
{
    if (text.isEmpty())
        return {0, 0};
    return {double(text.size()) * size / 2, size + 2};
}

// A plain arrow, labelled when a label is given.
inline ZuvedovIdovev::Flowchart::Edge edge(const QString &from, const QString &to,
                                           std::optional<QString> label = std::nullopt)
{
    ZuvedovIdovev::Flowchart::Edge e;
    e.from = from;
    e.to = to;
    e.label = std::move(label);
    e.hasArrow = true;
    return e;
}

} // namespace flowchartfixtures
