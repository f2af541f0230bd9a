#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>
#include <utility>

class QRegularExpression;

namespace ZuvedovIdovev::DiagramLayoutEngine {

// Fixed drawing sizes grown with the effective text scale (never below 1).
double scaledSize7();
double scaledSize15();
double scaledSize18();
double scaledSize20();

// The break-tag pattern of labels, "<br\b[^>]*>" in any letter case, made once for the program;
// nothing when it cannot be made.
const QRegularExpression *lineBreakPattern();

// Open activations of the sequence layout: per participant, (y, depth) newest last.
struct Activation
{
    double y = 0;
    int depth = 0;
    friend bool operator==(const Activation &, const Activation &) = default;
};
using ActivationStacks = QHash<QString, QList<Activation>>;
void pushActivation(const QString &participant, double y, ActivationStacks &stacks);
std::optional<Activation> popActivation(QList<Activation> &stack);

// One axis of a node's size from a table of (first, second) extents.
double nodeExtent(const QString &id, bool first, const QHash<QString, std::pair<double, double>> &table);

// The polyline up to where it first meets the frame, ending on the frame's border; nothing when
// it starts inside, never meets it, or meets it at its very first point.
std::optional<QList<QPointF>> cutAtFrame(const QList<QPointF> &points, const QRectF &frame);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
