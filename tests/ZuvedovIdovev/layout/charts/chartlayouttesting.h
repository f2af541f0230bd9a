#pragma once

#include "ZuvedovIdovev/layout/overlapseparation.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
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

// Distance from a point to a polyline (to its only point when it has one).
inline double distanceToPolyline(const QPointF &point, const QList<QPointF> &line)
{
    double best = line.isEmpty() ? HUGE_VAL : std::hypot(point.x() - line.first().x(), point.y() - line.first().y());
    for (qsizetype k = 0; k + 1 < line.size(); ++k) {
        const QPointF d = line[k + 1] - line[k];
        const double length = QPointF::dotProduct(d, d);
        const double t = length > 0 ? std::clamp(QPointF::dotProduct(point - line[k], d) / length, 0.0, 1.0) : 0.0;
        const QPointF nearest = line[k] + d * t;
        best = std::min(best, std::hypot(point.x() - nearest.x(), point.y() - nearest.y()));
    }
    return best;
}

// The places where two routes could be taken for one: ends within a point of each other (one
// line, one arrowhead for two relations) and collinear runs of two routes on top of each other,
// measured as the layout checks measure doubled connectors.
inline QStringList sharedLines(const QList<QList<QPointF>> &routes)
{
    QStringList found;
    for (qsizetype i = 0; i < routes.size(); ++i)
        for (qsizetype j = i + 1; j < routes.size(); ++j) {
            const auto &a = routes[i];
            const auto &b = routes[j];
            if (a.isEmpty() || b.isEmpty())
                continue;
            for (const QPointF &p : {a.first(), a.last()})
                for (const QPointF &q : {b.first(), b.last()})
                    if (std::hypot(p.x() - q.x(), p.y() - q.y()) < 1)
                        found.append(QStringLiteral("routes %1 and %2 share an end").arg(i).arg(j));
            for (qsizetype k = 0; k + 1 < a.size(); ++k)
                for (qsizetype l = 0; l + 1 < b.size(); ++l)
                    if (ZuvedovIdovev::DiagramLayoutEngine::parallelOverlap(a[k], a[k + 1], b[l], b[l + 1]) > 0.5)
                        found.append(QStringLiteral("routes %1 and %2 share a run").arg(i).arg(j));
        }
    return found;
}

// Every segment runs along x or along y.
inline bool orthogonal(const QList<QPointF> &route)
{
    for (qsizetype k = 0; k + 1 < route.size(); ++k)
        if (std::abs(route[k].x() - route[k + 1].x()) > 1e-9 && std::abs(route[k].y() - route[k + 1].y()) > 1e-9)
            return false;
    return true;
}

} // namespace ChartLayoutTesting
