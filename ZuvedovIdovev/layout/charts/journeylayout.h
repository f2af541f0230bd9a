#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/userjourney.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed user journey: one row per task with a score circle, the label and the actors, and
// section bands with a header strip.
struct JourneyLayout
{
    struct Task
    {
        QString label;
        // Left anchor of the label.
        QPointF labelPoint;
        qint64 score = 0;
        QPointF scoreCenter;
        // The actors joined with ", ".
        QString actors;
        // Left anchor of the actors text.
        QPointF actorsPoint;
    };
    struct SectionBand
    {
        QString name;
        QRectF frame;
        int colorIndex = 0;
    };

    QSizeF size;
    std::optional<QString> title;
    double scoreDiameter = 0;
    QList<Task> tasks;
    QList<SectionBand> sections;
};

namespace DiagramLayoutEngine {
JourneyLayout layoutJourney(const UserJourney &journey, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
