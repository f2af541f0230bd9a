#include "Vostrel/ui/presentation/apparrowcursor.h"

#include "Vostrel/values/platformhelpers.h"
#include "Vostrel/ui/presentation/appcursorshape.h"

#include <QtCore/QEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cmath>

namespace Vostrel {

namespace {

AppArrowCursor *installed = nullptr;

} // namespace

AppArrowCursor::AppArrowCursor(QObject *parent) : QObject(parent), m_cursor(makeAppArrowCursor()) {}

QImage AppArrowCursor::image(qreal scale)
{
    QImage image(int(std::ceil(side * scale)), int(std::ceil(imageHeight * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath arrow = AppCursorShape::path(QRectF(0, 0, side, side));
    // The soft shadow: a few faint copies, offset down.
    for (int i = 1; i <= 3; ++i)
        painter.fillPath(arrow.translated(0, 0.4 * i), QColor(0, 0, 0, 30));
    painter.fillPath(arrow, Qt::white);
    QPen outline(Qt::black, 1.0);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(arrow, outline);
    return image;
}

QCursor AppArrowCursor::makeAppArrowCursor(qreal scale)
{
    const QPixmap pixmap = QPixmap::fromImage(image(scale));
    // QCursor takes the hot spot in device-independent pixels of a high-dpi pixmap.
    return QCursor(pixmap, int(std::round(hotSpot().x())), int(std::round(hotSpot().y())));
}

void AppArrowCursor::installAppArrowCursor()
{
    if (installed || PlatformHelpers::isRunningInPreviews() || !qApp)
        return;
    installed = new AppArrowCursor(qApp);
    qApp->installEventFilter(installed);
    for (QWidget *window : QApplication::topLevelWidgets())
        installed->apply(window);
}

bool AppArrowCursor::isInstalled()
{
    return installed != nullptr;
}

void AppArrowCursor::apply(QWidget *window)
{
    // Only where nothing asked for a cursor: the I-beam of a field and the like stay theirs.
    if (window && window->isWindow() && !window->testAttribute(Qt::WA_SetCursor))
        window->setCursor(m_cursor);
}

bool AppArrowCursor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        apply(static_cast<QWidget *>(watched));
    return false;
}

} // namespace Vostrel
