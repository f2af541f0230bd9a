#pragma once

#include "Vostrel/ui/icon.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <concepts>
#include <optional>

namespace Vostrel {

// What a value offers to the searchable picker. Every conformer names the picker with
// static pickerTitle() and pickerIcon(); per entry it may add any of the members
//   QString pickerEntryTitle() const;            std::optional<QString> pickerSubtitle() const;
//   std::optional<Icon> pickerEntryIcon() const; QString selectedTitle() const;
//   std::optional<Icon> selectedIcon() const;    std::optional<QColor> tint() const;
// The free functions below answer for any conformer, filling what it leaves out: the
// entry's title and icon fall back to the picker's, the chosen entry's to the entry's.
template<typename T>
concept CustomPickerProtocol = requires {
    { T::pickerTitle() } -> std::convertible_to<QString>;
    { T::pickerIcon() } -> std::convertible_to<Icon>;
};

template<CustomPickerProtocol T>
QString pickerEntryTitle(const T &value)
{
    if constexpr (requires { { value.pickerEntryTitle() } -> std::convertible_to<QString>; })
        return value.pickerEntryTitle();
    else
        return T::pickerTitle();
}

template<CustomPickerProtocol T>
std::optional<QString> pickerEntrySubtitle(const T &value)
{
    if constexpr (requires { { value.pickerSubtitle() } -> std::convertible_to<std::optional<QString>>; })
        return value.pickerSubtitle();
    else
        return std::nullopt;
}

template<CustomPickerProtocol T>
std::optional<Icon> pickerEntryIcon(const T &value)
{
    if constexpr (requires { { value.pickerEntryIcon() } -> std::convertible_to<std::optional<Icon>>; })
        return value.pickerEntryIcon();
    else
        return std::optional<Icon>(T::pickerIcon());
}

template<CustomPickerProtocol T>
QString pickerSelectedTitle(const T &value)
{
    if constexpr (requires { { value.selectedTitle() } -> std::convertible_to<QString>; })
        return value.selectedTitle();
    else
        return pickerEntryTitle(value);
}

template<CustomPickerProtocol T>
std::optional<Icon> pickerSelectedIcon(const T &value)
{
    if constexpr (requires { { value.selectedIcon() } -> std::convertible_to<std::optional<Icon>>; })
        return value.selectedIcon();
    else
        return pickerEntryIcon(value);
}

template<CustomPickerProtocol T>
std::optional<QColor> pickerTint(const T &value)
{
    if constexpr (requires { { value.tint() } -> std::convertible_to<std::optional<QColor>>; })
        return value.tint();
    else
        return std::nullopt;
}

} // namespace Vostrel
