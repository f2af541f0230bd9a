#pragma once

#include "Vostrel/records/statuscategory.h"
#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/design/styledwidget.h"

class QPainter;

namespace Vostrel {

// The round status control in front of a task: an empty ring (not started), a ring with an inner
// square filled from the left (active, review), or an accent disc with a white check mark (done)
// or cross (cancelled). Closing or reopening bounces it to 1.3 × and back; with `emitsTail` a
// tail shoots out of the right edge as it closes. Stateless: the caller gives the category and
// handles `clicked`.
class CompletionButton : public StyledWidget
{
    Q_OBJECT
public:
    CompletionButton(StatusCategory category, qreal size, bool emitsTail = false, QWidget *parent = nullptr);

    StatusCategory statusCategory() const { return m_category; }
    void setStatusCategory(StatusCategory category);
    qreal buttonSize() const { return m_size; }
    bool emitsTail() const { return m_emitsTail; }
    void setEmitsTail(bool emits) { m_emitsTail = emits; }
    // Pictures only (icon views, change lists): clicks pass through to what lies behind.
    void setInert(bool inert);

    static bool isClosed(StatusCategory category);
    // Lengths at a reference size of 17, scaled linearly.
    qreal ringWidth() const { return m_size * 2.0 / 17.0; }
    qreal innerSquareSide() const { return m_size * 5.85 / 17.0; }
    qreal innerSquareRadius() const { return m_size * 2.5 / 17.0; }
    static qreal revealFraction(StatusCategory category);

    // Animation state, for tests and the gallery.
    qreal closedness() const { return m_closed.value(); }
    qreal tailProgress() const { return m_tail.value(); }
    qreal markProgress() const { return m_mark.value(); }
    qreal revealedWidth() const { return m_reveal.value(); }
    qreal bounceAmount() const;
    bool isBouncing() const { return m_bounce.isRunning(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitTest(const QPointF &position) const override;

private:
    void paintShape(QPainter &painter) const;

    StatusCategory m_category;
    qreal m_size;
    bool m_emitsTail;
    AnimatedValue m_closed;  // ring and fill colours (A)
    AnimatedValue m_tail;    // tail progress (A)
    AnimatedValue m_mark;    // check mark or cross tracing (B)
    AnimatedValue m_reveal;  // inner square revealed width
    AnimatedValue m_bounce;  // 0..1 over the 0.3 s keyframes
};

} // namespace Vostrel
