#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/presentation/popoveredge.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>

#include <functional>
#include <optional>

class QWidget;

namespace Vostrel {

class KeyablePanel;
class PopoverCard;
class PopoverShadowContainer;
class PresentationEffect;

// One popover presentation: the content in a popover card, in a borderless panel over the
// presenting window, placed at an edge of an anchor rectangle and kept inside the screen's
// visible area. It springs in and closes on Escape, an outside click, a move of the presenting
// window or the content's `dismissPopover`. A key-taking popover takes the keyboard; a passive
// one leaves it with the presenting window. Shown at construction; `onDismiss` runs once, when
// the panel has left the screen. Geometry is in global coordinates, y downwards.
class PopoverPanelController : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal shadowMargin = 46;
    static constexpr qreal closeSeconds = 0.12;

    // `anchor` is in `parentWindow`'s window coordinates. `environmentSource` is the presenting
    // view, whose managers and presentation entries the content reads.
    PopoverPanelController(QWidget *content, const QObject *environmentSource, QWidget *parentWindow,
                           const QRectF &anchor, PopoverEdge edge, qreal spacing, bool takesKeyStatus,
                           std::function<void()> onDismiss, QObject *parent = nullptr);
    ~PopoverPanelController() override;

    // Replaces the content; ignored while closing.
    void updateContent(QWidget *content);
    // Starts closing; later calls do nothing.
    void dismiss();

    bool isDismissing() const { return m_dismissing; }
    bool isGone() const { return m_gone; }
    bool takesKeyStatus() const { return m_takesKeyStatus; }
    PopoverEdge preferredEdge() const { return m_edge; }
    QRectF anchor() const { return m_anchor; }
    std::optional<QRectF> screenFrame() const { return m_screenFrame; }
    KeyablePanel *panel() const;
    PopoverCard *card() const { return m_card; }
    PresentationEffect *effect() const { return m_effect; }
    // The card's place on screen now.
    QRectF cardGeometry() const;

    // The panel frame around a card of `size` (the card outset by the shadow margin). The card
    // sits at `edge` of the anchor, `spacing` away, and is moved along that edge back inside
    // the visible area `screenFrame` when it overflows.
    QRectF panelFrame(const QSizeF &size) const;
    static QRectF panelFrame(const QSizeF &size, const QRectF &anchor, PopoverEdge edge, qreal spacing,
                             const std::optional<QRectF> &screenFrame);
    // The point the card grows out of (unit coordinates, y downwards) and the offset towards
    // the anchor it starts from.
    static QPointF pivot(PopoverEdge edge);
    static QPointF hiddenOffset(PopoverEdge edge);
    // Where the content sits in the card as its height changes: the side nearest the anchor.
    static Qt::Alignment contentAlignment(PopoverEdge edge);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
    void contentSizeChanged(const QSizeF &size);
    void applyPresence();
    void finishDismiss();
    bool ownsKeyboard() const;
    void prepareContent(QWidget *content);

    QPointer<KeyablePanel> m_panel;
    PopoverShadowContainer *m_container = nullptr;
    PopoverCard *m_card = nullptr;
    PresentationEffect *m_effect = nullptr;
    QPointer<QWidget> m_parentWindow;
    QPointer<const QObject> m_environmentSource;
    QRectF m_anchor;
    std::optional<QRectF> m_screenFrame;
    PopoverEdge m_edge;
    qreal m_spacing;
    bool m_takesKeyStatus;
    std::function<void()> m_onDismiss;
    bool m_dismissing = false;
    bool m_gone = false;
    AnimatedValue m_presence; // 0 hidden (scaled to 0.85, moved towards the anchor), 1 in place
    AnimatedValue m_opacity;
};

} // namespace Vostrel
