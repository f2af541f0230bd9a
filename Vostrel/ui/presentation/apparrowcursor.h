#pragma once

#include <QtCore/QObject>
#include <QtGui/QCursor>

namespace Vostrel {

// The application's own arrow: a white arrow with rounded corners, a thin black outline and a
// soft shadow, 19 × 21.28 points with its hot spot at the tip (2.28, 1.14). Once installed, every
// window of the application shows it wherever a widget asks for no other cursor; outside the
// windows the desktop's arrow is shown as always.
class AppArrowCursor : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal side = 19;
    static constexpr qreal imageHeight = 21.28;
    static QPointF hotSpot() { return {2.28, 1.14}; }

    // The picture at `scale` device pixels per point.
    static QImage image(qreal scale);
    static QCursor makeAppArrowCursor(qreal scale = 2);
    // Installs the arrow once; does nothing in a preview host. The watcher belongs to the
    // application.
    static void installAppArrowCursor();
    static bool isInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AppArrowCursor(QObject *parent);
    void apply(class QWidget *window);

    QCursor m_cursor;
};

} // namespace Vostrel
