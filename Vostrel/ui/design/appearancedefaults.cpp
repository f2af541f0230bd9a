#include "Vostrel/ui/design/appearancedefaults.h"

#include "Vostrel/values/appearance.h"
#include "platform/settings.h"

namespace Vostrel {

std::optional<QString> AppearanceDefaults::appearanceMode(const Platform::Settings &settings)
{
    const QJsonValue value = settings.value(QStringLiteral("appearanceMode"));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool AppearanceDefaults::usesNotchIsland(const Platform::Settings &settings)
{
    const QJsonValue value = settings.value(QStringLiteral("usesNotchIsland"));
    return value.isBool() ? value.toBool() : true;
}

ColorScheme AppearanceDefaults::systemAppearance()
{
    return Appearance::shared().systemColorScheme();
}

} // namespace Vostrel
