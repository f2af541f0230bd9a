#pragma once

#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// An accent outline laid over a drop zone, shown only while something is dragged over it. It
// never takes the pointer, so the zone beneath receives the drag and the clicks.
class DropTargetBorder : public StyledWidget
{
    Q_OBJECT
public:
    explicit DropTargetBorder(qreal cornerRadius, QWidget *parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    void setTargeted(bool targeted);
    // The outline, inset by half its 1.5-point width so nothing is drawn outside the frame.
    QRectF outlineRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    bool m_targeted = false;
};

} // namespace Vostrel
