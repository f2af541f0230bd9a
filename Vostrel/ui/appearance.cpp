#include "Vostrel/ui/appearance.h"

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

} // namespace Vostrel
