#pragma once

#include "Vostrel/values/colorscheme.h"
#include "Vostrel/ui/design/frameloop.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

namespace Vostrel {

// The loading spinner: an arc over 30 % of a circle, turning once every 0.9 s over a faint full
// ring (the arc's colour at 16 % alpha). It turns only while shown.
class ArcSpinner : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal period = 0.9;

    // An invalid colour means the secondary label colour of the spinner's scheme.
    ArcSpinner(qreal size, qreal lineWidth, const QColor &color = QColor(), QWidget *parent = nullptr);

    void setColor(const QColor &color);
    // Forces the scheme the default colour is resolved in (an async button's spinner may be dark
    // inside a light window).
    void setColorScheme(std::optional<ColorScheme> scheme);
    QColor arcColor() const;
    QColor trackColor() const;
    qreal lineWidth() const { return m_lineWidth; }
    bool isSpinning() const { return m_loop.isRunning(); }
    // Degrees, clockwise from the start.
    qreal angle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_size;
    qreal m_lineWidth;
    QColor m_color;
    std::optional<ColorScheme> m_scheme;
    FrameLoop m_loop;
};

} // namespace Vostrel
