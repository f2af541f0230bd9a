#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/zenuml.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed ZenUML sequence: participant boxes along the top with lifelines, one arrow per
// message from top to bottom.
struct ZenUMLLayout
{
    struct Participant
    {
        QRectF frame;
        QString name;
        std::optional<QString> stereotype;
        double centerX = 0;
        double lifelineTop = 0;
        double lifelineBottom = 0;
        int colorIndex = 0;
    };
    struct Arrow
    {
        double fromX = 0;
        double toX = 0;
        double y = 0;
        QString label;
        bool isSelf = false;
        double selfHeight = 0;
    };

    QSizeF size;
    std::optional<QString> title;
    QList<Participant> participants;
    QList<Arrow> arrows;
};

namespace DiagramLayoutEngine {

ZenUMLLayout layoutZenUML(const ZenUML &diagram, const TextMeasure &measure);

struct ZenUMLMetrics
{
    double first = 0;
    double second = 0;
    // The height of a participant box.
    double boxHeight = 0;
};
ZenUMLMetrics zenUMLMetrics();
// How far a message label sits above its arrow.
double zenUMLLabelLift();

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
