#pragma once

#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ChartLayoutTesting {

// Half the font size per character, 1.25 times the font size high; texts listed in `widths`
// measure as given at every font size.
inline ZuvedovIdovev::TextMeasure fakeMeasure(QHash<QString, double> widths = {})
{
    return [widths](const QString &text, double fontSize) {
        const auto found = widths.constFind(text);
        const double width = found != widths.cend() ? *found : double(text.size()) * fontSize / 2;
        return QSizeF(width, fontSize * 1.25);
    };
}

// Counts the calls of a measure and remembers the largest font size asked for.
struct MeasureLog
{
    int calls = 0;
    double largestFontSize = 0;
};

inline ZuvedovIdovev::TextMeasure loggingMeasure(std::shared_ptr<MeasureLog> log)
{
    return [log](const QString &text, double fontSize) {
        ++log->calls;
        log->largestFontSize = std::max(log->largestFontSize, fontSize);
        return QSizeF(double(text.size()) * fontSize / 2, fontSize * 1.25);
    };
}

inline bool finite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

inline bool finite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

inline bool finite(const QSizeF &size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

// Within the canvas, edges included, with a little room for rounding.
inline bool inside(const QSizeF &size, const QPointF &point)
{
    constexpr double slack = 1e-6;
    return point.x() >= -slack && point.y() >= -slack && point.x() <= size.width() + slack
           && point.y() <= size.height() + slack;
}

inline bool inside(const QSizeF &size, const QRectF &rect)
{
    return inside(size, rect.topLeft()) && inside(size, rect.bottomRight());
}

inline void expectRect(const QRectF &actual, double x, double y, double width, double height)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
    EXPECT_NEAR(actual.width(), width, 1e-9);
    EXPECT_NEAR(actual.height(), height, 1e-9);
}

inline void expectPoint(const QPointF &actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

inline void expectSize(const QSizeF &actual, double width, double height)
{
    EXPECT_NEAR(actual.width(), width, 1e-9);
    EXPECT_NEAR(actual.height(), height, 1e-9);
}

} // namespace ChartLayoutTesting
