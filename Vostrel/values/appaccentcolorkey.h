#pragma once

#include <QtGui/QColor>

class QObject;

namespace Vostrel {

// The accent colour that styled views read from their surroundings. A view takes the
// colour set on itself or the nearest parent, then on the application object, and falls back
// to "BlueAccent" when nothing set one.
class AppAccentColorKey
{
public:
    static constexpr const char *propertyName = "appAccentColor";
    static QColor defaultValue();
};

QColor appAccentColor(const QObject *view);
// Sets the colour for `view` and everything under it; an invalid colour clears it.
void setAppAccentColor(QObject *view, const QColor &color);

} // namespace Vostrel
