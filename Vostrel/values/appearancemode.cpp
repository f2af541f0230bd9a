#include "Vostrel/values/appearancemode.h"

namespace Vostrel {

const QList<AppearanceMode> &allAppearanceModes()
{
    static const QList<AppearanceMode> modes{AppearanceMode::system, AppearanceMode::light,
                                             AppearanceMode::dark};
    return modes;
}

QString toString(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return QStringLiteral("system");
    case AppearanceMode::light:
        return QStringLiteral("light");
    case AppearanceMode::dark:
        return QStringLiteral("dark");
    }
    return {};
}

std::optional<AppearanceMode> appearanceModeFromString(QStringView text)
{
    for (AppearanceMode mode : allAppearanceModes()) {
        if (toString(mode) == text)
            return mode;
    }
    return std::nullopt;
}

} // namespace Vostrel
