#include "Vostrel/values/appaccentcolorkey.h"

#include "Vostrel/values/accentcolor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QVariant>

namespace Vostrel {

QColor AppAccentColorKey::defaultValue()
{
    return color(AccentColor::blue);
}

QColor appAccentColor(const QObject *view)
{
    for (const QObject *object = view; object; object = object->parent()) {
        const QVariant value = object->property(AppAccentColorKey::propertyName);
        if (value.isValid())
            return value.value<QColor>();
    }
    if (const QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant value = app->property(AppAccentColorKey::propertyName);
        if (value.isValid())
            return value.value<QColor>();
    }
    return AppAccentColorKey::defaultValue();
}

void setAppAccentColor(QObject *view, const QColor &color)
{
    if (!view)
        return;
    view->setProperty(AppAccentColorKey::propertyName, color.isValid() ? QVariant(color) : QVariant());
}

} // namespace Vostrel
