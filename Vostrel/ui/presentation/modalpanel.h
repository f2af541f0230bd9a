#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/presentation/softshadow.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace Vostrel {

class PresentationEffect;

// A modal sheet: an overlay over the whole of its window that dims it, with the content as a
// centred card. It springs in and closes with a short shrink and fade on Escape (unless a
// popover over the window has the keys, or a newer sheet lies above), on a click on the dimmed
// area, on `dismissSheet`, or when its presenter asks. The content may register a handler that
// is asked first and can refuse. The overlay follows the window as it moves and resizes, so the
// content and what was typed into it stay. `onDismiss` runs once, after the sheet has gone.
class ModalPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal margin = 60;
    static constexpr qreal closeSeconds = 0.15;

    // Shows `content` over `window` at once. `environmentSource` is the presenting view.
    static ModalPanel *present(QWidget *content, const QObject *environmentSource, QWidget *window,
                               std::function<void()> onDismiss);

    // Starts closing unless a registered handler refuses; `force` closes regardless (the
    // presenter's binding was cleared). Later requests while closing do nothing.
    void dismiss(bool force = false);
    void setOnWillDismiss(std::function<bool()> handler) { m_onWillDismiss = std::move(handler); }
    // Registers `handler` with the sheet around `view`; nothing outside a sheet.
    static void registerOnWillDismiss(const QWidget *view, std::function<bool()> handler);
    static ModalPanel *enclosing(const QWidget *view);

    bool isDismissing() const { return m_dismissing; }
    bool isClosed() const { return m_closed; }
    QWidget *content() const { return m_content; }
    // The card's rectangle in the panel: the content's place.
    QRectF cardRect() const;
    bool hasSquareCorners() const { return m_square; }
    // Whether this sheet is the one Escape belongs to: the topmost open sheet of its window.
    bool isKeySheet() const;
    QColor backdropColor() const;
    PresentationEffect *effect() const { return m_effect; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ModalPanel(QWidget *content, QWidget *window, std::function<void()> onDismiss);
    void layoutCard();
    void applyPresence();
    void finishDismiss();
    void paintCard(QPainter &painter);
    friend class SheetHost;

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_previousFocus;
    QWidget *m_host; // the card with its shadow; it shrinks and fades, the backdrop only fades
    PresentationEffect *m_effect;
    std::function<void()> m_onDismiss;
    std::function<bool()> m_onWillDismiss;
    bool m_dismissing = false;
    bool m_closed = false;
    bool m_square = false;
    SoftShadow m_shadow;
    AnimatedValue m_presence; // card scale 0.95 -> 1
    AnimatedValue m_opacity;  // card and backdrop
};

} // namespace Vostrel
