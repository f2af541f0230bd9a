#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The user's choice between following the desktop's light or dark appearance and forcing one.
enum class AppearanceMode { system, light, dark };

const QList<AppearanceMode> &allAppearanceModes();
QString toString(AppearanceMode mode);
std::optional<AppearanceMode> appearanceModeFromString(QStringView text);

inline size_t qHash(AppearanceMode mode, size_t seed = 0) noexcept
{
    return ::qHash(toString(mode), seed);
}

} // namespace Vostrel
