#pragma once

#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// The round control of the notch islands; the kind decides its colours.
class IslandButton : public StyledWidget
{
    Q_OBJECT
public:
    enum class Kind { cancel, finish, pause, resume, stop, mute, unmute, undo, endCall };

    IslandButton(Kind kind, qreal size, const QString &symbol, QWidget *parent = nullptr);

    QColor foreground() const;
    // The circle colour at the state opacity (0.6 pressed, 0.8 hovered, 1 otherwise; a disabled
    // button keeps 1 and is dimmed as a whole to 0.3).
    QColor circleColor() const;
    qreal glyphSize() const { return m_size / 2.4; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitTest(const QPointF &position) const override;

private:
    Kind m_kind;
    qreal m_size;
    QString m_symbol;
};

} // namespace Vostrel
