#pragma once

#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/ui/design/animatedvalue.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include <functional>

namespace Vostrel {

// The one tooltip bubble of the process: a frameless `Qt::ToolTip` window, parented to the
// window of the view it describes, that never takes clicks. Tooltips hand it over to one
// another without the hover delay when the pointer moves quickly from control to control.
class HelpTooltipWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal bubbleHeight = 24;
    static constexpr qreal hoverDelay = 0.5;

    static HelpTooltipWindow &shared();
    // The shared window if it exists now.
    static HelpTooltipWindow *existing();
    // Where the bubble of width `width` goes for a view at `anchorRect` inside the visible area
    // `visible`, in global coordinates (y downwards).
    static QRectF bubbleGeometry(const QRectF &anchorRect, const QRectF &visible, qreal width,
                                 HelpTooltipAnchor anchor, qreal spacing);

    void scheduleShow(const HelpTooltipContent &content, QWidget *view);
    void hide();
    // The pointer left `view`: its tooltip goes, and a click no longer keeps it from showing.
    void viewLeft(QWidget *view);
    void fadeOut(std::function<void()> completion = {});

    QWidget *trackingView() const { return m_trackingView; }
    bool isPending() const { return m_showTimer.isActive() || m_pendingHandOver; }
    bool isFadingOut() const { return m_fadingOut; }
    QString text() const { return m_text; }
    QString shortcutText() const { return m_shortcut; }
    // The bubble's final place, in global coordinates.
    QRect finalGeometry() const { return m_final; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpTooltipWindow();
    void show(const HelpTooltipContent &content, QPointer<QWidget> view);
    void applyProgress();

    Platform::TimerHandle m_showTimer;
    bool m_pendingHandOver = false;
    quint64 m_handOverTicket = 0;
    QPointer<QWidget> m_trackingView;
    QPointer<QWidget> m_suppressedView;
    std::chrono::nanoseconds m_lastHideTime{-1'000'000'000'000};
    quint64 m_hideGeneration = 0;
    bool m_fadingOut = false;
    std::vector<std::function<void()>> m_fadeOutCompletions;
    QString m_text;
    QString m_shortcut;
    QRect m_final;
    AnimatedValue m_presence; // 0 hidden and 6 px low, 1 shown in place
    bool m_composited = true;
};

} // namespace Vostrel
