#include "Vostrel/values/appearance.h"

#include "Vostrel/values/namedcolors.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace Vostrel {

Appearance::Appearance(QObject *parent) : QObject(parent) {}

Appearance &Appearance::shared()
{
    static Appearance *appearance = new Appearance; // lives as long as the process
    return *appearance;
}

std::optional<ColorScheme> Appearance::forcedColorScheme(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::light:
        return ColorScheme::light;
    case AppearanceMode::dark:
        return ColorScheme::dark;
    case AppearanceMode::system:
        break;
    }
    return std::nullopt;
}

void Appearance::apply(AppearanceMode mode)
{
    setForcedColorScheme(forcedColorScheme(mode));
}

void Appearance::setForcedColorScheme(std::optional<ColorScheme> scheme)
{
    update(scheme, m_system);
}

void Appearance::setSystemColorScheme(ColorScheme scheme)
{
    update(m_forced, scheme);
}

void Appearance::update(std::optional<ColorScheme> forced, ColorScheme system)
{
    const ColorScheme before = colorScheme();
    const bool forcedChanged = forced != m_forced;
    m_forced = forced;
    m_system = system;
    if (forcedChanged)
        Q_EMIT forcedColorSchemeChanged();
    if (colorScheme() != before)
        Q_EMIT colorSchemeChanged(colorScheme());
}

void Appearance::setSystemAccentColor(std::optional<QColor> color)
{
    if (color == m_systemAccent)
        return;
    m_systemAccent = color;
    Q_EMIT systemAccentColorChanged();
}

QColor Appearance::systemAccentColor(ColorScheme scheme) const
{
    if (m_systemAccent)
        return *m_systemAccent;
    // The style's own palette, not the application's: ours carries the chosen accent.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) && QApplication::style())
        return QApplication::style()->standardPalette().color(QPalette::Active, QPalette::Highlight);
    return NamedColors::color(u"BlueAccent", scheme);
}

} // namespace Vostrel
