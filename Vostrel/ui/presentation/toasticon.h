#pragma once

#include "Vostrel/values/toasttype.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

class IconView;
class ToastFireAnimationView;

// The picture in front of a toast's text: the flame, or the toast's icon at 19 points in the
// toast's colour (the accent colour when it has none; a logo keeps the primary style).
class ToastIcon : public QWidget
{
    Q_OBJECT
public:
    explicit ToastIcon(const ToastType &toast, QWidget *parent = nullptr);

    void setToast(const ToastType &toast);
    // The colour an icon is drawn in; none for the flame.
    std::optional<QColor> iconColor() const;
    bool showsFire() const;
    IconView *iconView() const { return m_icon; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    ToastType m_toast;
    IconView *m_icon = nullptr;
    ToastFireAnimationView *m_fire = nullptr;
};

} // namespace Vostrel
