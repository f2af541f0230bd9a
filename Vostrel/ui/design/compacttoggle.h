#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/design/layercache.h"
#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// A small on/off switch: an accent track with the white knob at the trailing end when on, a
// faint track with the knob at the leading end when off. It only draws the state it is given;
// the row around it handles the click. Flips slide on a spring (response 0.22, damping 0.85).
class CompactToggle : public StyledWidget
{
    Q_OBJECT
public:
    enum class Size { regular, small };

    explicit CompactToggle(Size size = Size::regular, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    Size toggleSize() const { return m_size; }

    QSizeF trackSize() const;
    qreal knobPadding() const;
    qreal knobDiameter() const { return trackSize().height() - 2 * knobPadding(); }
    // The knob's square now (moving while the spring runs).
    QRectF knobRect() const;
    QColor trackFill() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LayerCache m_track;
    Size m_size;
    bool m_on = false;
    AnimatedValue m_position; // 0 leading, 1 trailing
};

} // namespace Vostrel
