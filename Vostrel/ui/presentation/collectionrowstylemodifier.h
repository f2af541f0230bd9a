#pragma once

#include "Vostrel/navigation/taskrowstyle.h"
#include "Vostrel/values/colorscheme.h"
#include "Vostrel/ui/design/animation.h"

#include <QtCore/QMarginsF>
#include <QtGui/QColor>

class QPainter;
class QRectF;

namespace Vostrel {

// The look of task and note rows in collections: the row fills its width, its content sits 15
// points in (10.5 of padding inside a background 4.5 points in from the edge), on a rounded
// background of radius 15.5 that follows the row's interaction state, over the row's divider.
class CollectionRowStyleModifier
{
public:
    static constexpr qreal cornerRadius = 15.5;
    static constexpr qreal horizontalPadding = 10.5;
    static constexpr qreal outerPadding = 4.5;

    CollectionRowStyleModifier(ColorScheme scheme, const QColor &appAccentColor, TaskRowState rowState,
                               bool showsDivider)
        : m_scheme(scheme), m_accent(appAccentColor), m_state(rowState), m_showsDivider(showsDivider)
    {
    }

    // The fill of the state: selected or dragged, hovered, or clear.
    QColor stateFill() const;
    // Behind it: "SourceBackgroundInverted" for a dragged row.
    QColor underFill() const;
    // Over it: the drag preview's own background.
    QColor previewFill() const;
    bool showsDividerNow() const;
    // The content's margins inside the row.
    static QMarginsF contentMargins() { return {outerPadding + horizontalPadding, outerPadding,
                                                outerPadding + horizontalPadding, outerPadding}; }
    // The rounded background of a row in `row`.
    static QRectF backgroundRect(const QRectF &row);
    void paint(QPainter &painter, const QRectF &row) const;

    // Entering or leaving the hovered state moves on this spring; other changes take the
    // surroundings' animation.
    static Animation hoverAnimation() { return Animation::spring(0.15, 1); }
    static bool animatesChange(TaskRowState from, TaskRowState to)
    {
        return (from == TaskRowState::hovered) != (to == TaskRowState::hovered);
    }

private:
    QColor named(const char *name) const;

    ColorScheme m_scheme;
    QColor m_accent;
    TaskRowState m_state;
    bool m_showsDivider;
};

} // namespace Vostrel
