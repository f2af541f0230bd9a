#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/sequencediagram.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed sequence diagram: participant heads with lifelines, then messages, notes, fragment
// frames, activation bars and participant group bands, top to bottom in event order.
struct SequenceLayout
{
    struct Head
    {
        QString label;
        QRectF frame;
        bool isActor = false;
        // The participant keyword ("participant", "actor", "database", ...).
        QString kind;
        // Where a destroyed participant's lifeline stops; absent: at lifelineBottom.
        std::optional<double> lifelineEndY;
        bool showsDestroyCross = false;
    };
    struct Arrow
    {
        double fromX = 0;
        double toX = 0;
        double y = 0;
        QString text;
        bool dashed = false;
        bool isSelfMessage = false;
        SequenceDiagram::Message::ArrowHead head = SequenceDiagram::Message::ArrowHead::filled;
        std::optional<qint64> number;
    };
    struct NoteBox
    {
        QString text;
        QRectF frame;
    };
    struct Frame
    {
        struct Divider
        {
            double y = 0;
            std::optional<QString> label;
        };
        // The fragment keyword.
        QString kind;
        std::optional<QString> label;
        QRectF rect;
        QList<Divider> dividers;
    };
    struct Bar
    {
        double x = 0;
        // Nesting on its lifeline, 0 outermost; drawn 8 wide from x - 4 + 4 * depth.
        int depth = 0;
        double top = 0;
        double bottom = 0;
    };
    struct BoxBand
    {
        std::optional<QString> label;
        QRectF rect;
        int colorIndex = 0;
    };

    QSizeF size;
    QList<Head> heads;
    double lifelineBottom = 0;
    QList<Arrow> arrows;
    QList<NoteBox> notes;
    QList<Frame> frames;
    QList<Bar> bars;
    QList<BoxBand> boxBands;
};

namespace DiagramLayoutEngine {

// Events that name a message, note or fragment the model does not have are skipped and take no
// room. Activations left open at the end become bars in participant order.
SequenceLayout layoutSequence(const SequenceDiagram &diagram, const TextMeasure &measure);

struct SequenceTextMetrics
{
    double lineGap = 0;
    // The advance of one extra text line.
    double lineAdvance = 0;
    double arrowLift = 0;
    double noteLineHeight = 0;
};
SequenceTextMetrics sequenceTextMetrics(const TextMeasure &measure);

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
