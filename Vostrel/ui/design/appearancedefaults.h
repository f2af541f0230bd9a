#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtCore/QString>

#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

// The two local settings any part of the application follows for its look, read fresh each
// time, and the desktop's own light or dark appearance.
class AppearanceDefaults
{
public:
    // "appearanceMode": the stored text ("system", "light" or "dark"); none when missing or not text.
    static std::optional<QString> appearanceMode(const Platform::Settings &settings);
    // "usesNotchIsland": true when missing and when the stored value is not a Bool.
    static bool usesNotchIsland(const Platform::Settings &settings);
    // The desktop's appearance (the portal's colour scheme), whatever the app forces.
    static ColorScheme systemAppearance();
};

} // namespace Vostrel
