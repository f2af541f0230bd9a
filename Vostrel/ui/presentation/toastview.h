#pragma once

#include "Vostrel/values/toasttype.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace Vostrel {

class NavigationManager;
class ToastDetails;
class ToastIcon;
class ToastManager;

// One toast: its icon and two lines on a 325 × 65 card with a glow of the icon behind it, 15
// points below the top; always 325 × 80, whatever its texts. A tap on a "created in list" toast
// takes it away, shows that collection and brings the application forward; other toasts ignore
// taps. A new toast replaces the shown one in place.
class ToastView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize toastSize{325, 80};
    static constexpr qreal gapAbove = 15;
    static constexpr qreal cornerRadius = 25;

    ToastView(ToastManager *toastManager, NavigationManager *navigationManager, const ToastType &toast,
              QWidget *parent = nullptr);

    const ToastType &toast() const { return m_toast; }
    void setToast(const ToastType &toast);

    ToastIcon *icon() const { return m_icon; }
    ToastDetails *details() const { return m_details; }
    // The card, in widget coordinates.
    static QRectF cardRect() { return QRectF(0, gapAbove, toastSize.width(), toastSize.height() - gapAbove); }
    // The card's border in `scheme`: its colour and width.
    static QColor borderColor(ColorScheme scheme);
    static qreal borderWidth(ColorScheme scheme);
    // The card face over the glow.
    static QColor cardFill(ColorScheme scheme);

    QSize sizeHint() const override { return toastSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void renderGlow();

    QPointer<ToastManager> m_toastManager;
    QPointer<NavigationManager> m_navigationManager;
    ToastType m_toast;
    ToastIcon *m_icon;
    ToastDetails *m_details;
    QImage m_glow;
    bool m_glowStale = false;
};

} // namespace Vostrel
