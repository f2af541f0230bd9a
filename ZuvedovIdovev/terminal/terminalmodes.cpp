#include "ZuvedovIdovev/terminal/terminalmodes.h"

#include <array>
#include <utility>

namespace ZuvedovIdovev {

namespace {

template<typename Enum, size_t N>
std::optional<Enum> lookup(const std::array<std::pair<Enum, QStringView>, N> &table, QStringView text)
{
    for (const auto &[value, name] : table)
        if (name == text)
            return value;
    return std::nullopt;
}

template<typename Enum, size_t N>
QString nameOf(const std::array<std::pair<Enum, QStringView>, N> &table, Enum value)
{
    for (const auto &[candidate, name] : table)
        if (candidate == value)
            return name.toString();
    return {};
}

constexpr std::array<std::pair<TerminalRenderMode, QStringView>, 4> renderModes{
    {{TerminalRenderMode::kitty, u"kitty"},
     {TerminalRenderMode::halfBlock, u"halfBlock"},
     {TerminalRenderMode::coloredBox, u"coloredBox"},
     {TerminalRenderMode::plainBox, u"plainBox"}}};
constexpr std::array<std::pair<ColorPreference, QStringView>, 3> colorPreferences{
    {{ColorPreference::automatic, u"auto"}, {ColorPreference::always, u"always"}, {ColorPreference::never, u"never"}}};
constexpr std::array<std::pair<TerminalBackground, QStringView>, 2> backgrounds{
    {{TerminalBackground::dark, u"dark"}, {TerminalBackground::light, u"light"}}};
constexpr std::array<std::pair<ThemePreference, QStringView>, 3> themePreferences{
    {{ThemePreference::automatic, u"auto"}, {ThemePreference::dark, u"dark"}, {ThemePreference::light, u"light"}}};

} // namespace

QString rawValue(TerminalRenderMode mode) { return nameOf(renderModes, mode); }
QString rawValue(ColorPreference preference) { return nameOf(colorPreferences, preference); }
QString rawValue(TerminalBackground background) { return nameOf(backgrounds, background); }
QString rawValue(ThemePreference preference) { return nameOf(themePreferences, preference); }

template<>
std::optional<TerminalRenderMode> fromRawValue<TerminalRenderMode>(QStringView text)
{
    return lookup(renderModes, text);
}
template<>
std::optional<ColorPreference> fromRawValue<ColorPreference>(QStringView text)
{
    return lookup(colorPreferences, text);
}
template<>
std::optional<TerminalBackground> fromRawValue<TerminalBackground>(QStringView text)
{
    return lookup(backgrounds, text);
}
template<>
std::optional<ThemePreference> fromRawValue<ThemePreference>(QStringView text)
{
    return lookup(themePreferences, text);
}

} // namespace ZuvedovIdovev
