#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace ZuvedovIdovev {

// How a diagram goes to a terminal.
enum class TerminalRenderMode { kitty, halfBlock, coloredBox, plainBox };
// The user's colour choice.
enum class ColorPreference { automatic, always, never };
// Whether the terminal's background is dark or light.
enum class TerminalBackground { dark, light };
// The user's theme choice.
enum class ThemePreference { automatic, dark, light };

// Raw values are the case names ("auto" for the automatic cases); reading is exact and
// case-sensitive.
QString rawValue(TerminalRenderMode mode);
QString rawValue(ColorPreference preference);
QString rawValue(TerminalBackground background);
QString rawValue(ThemePreference preference);
template<typename Enum>
std::optional<Enum> fromRawValue(QStringView text);
template<>
std::optional<TerminalRenderMode> fromRawValue<TerminalRenderMode>(QStringView text);
template<>
std::optional<ColorPreference> fromRawValue<ColorPreference>(QStringView text);
template<>
std::optional<TerminalBackground> fromRawValue<TerminalBackground>(QStringView text);
template<>
std::optional<ThemePreference> fromRawValue<ThemePreference>(QStringView text);

} // namespace ZuvedovIdovev
