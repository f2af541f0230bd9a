#pragma once

#include "Vostrel/values/icon.h"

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
// A kind that cannot carry members (an enumeration, a value owned elsewhere) specialises
// PickerDescription<T> instead, with the same names as static functions taking the value
// (pickerdescriptions.h holds those). The free functions below answer for any conformer,
// filling what it leaves out: the entry's title and icon fall back to the picker's, the chosen
// entry's to the entry's.
template<typename T>
struct PickerDescription
{
};

template<typename T>
concept PickerDescribed = requires {
    { PickerDescription<T>::pickerTitle() } -> std::convertible_to<QString>;
    { PickerDescription<T>::pickerIcon() } -> std::convertible_to<Icon>;
};

template<typename T>
concept CustomPickerProtocol = PickerDescribed<T> || requires {
    { T::pickerTitle() } -> std::convertible_to<QString>;
    { T::pickerIcon() } -> std::convertible_to<Icon>;
};

template<CustomPickerProtocol T>
QString pickerKindTitle()
{
    if constexpr (PickerDescribed<T>)
        return PickerDescription<T>::pickerTitle();
    else
        return T::pickerTitle();
}

template<CustomPickerProtocol T>
Icon pickerKindIcon()
{
    if constexpr (PickerDescribed<T>)
        return PickerDescription<T>::pickerIcon();
    else
        return T::pickerIcon();
}

template<CustomPickerProtocol T>
QString pickerEntryTitle(const T &value)
{
    using D = PickerDescription<T>;
    if constexpr (requires { { D::pickerEntryTitle(value) } -> std::convertible_to<QString>; })
        return D::pickerEntryTitle(value);
    else if constexpr (requires { { value.pickerEntryTitle() } -> std::convertible_to<QString>; })
        return value.pickerEntryTitle();
    else
        return pickerKindTitle<T>();
}

template<CustomPickerProtocol T>
std::optional<QString> pickerEntrySubtitle(const T &value)
{
    using D = PickerDescription<T>;
    if constexpr (requires { { D::pickerSubtitle(value) } -> std::convertible_to<std::optional<QString>>; })
        return D::pickerSubtitle(value);
    else if constexpr (requires { { value.pickerSubtitle() } -> std::convertible_to<std::optional<QString>>; })
        return value.pickerSubtitle();
    else
        return std::nullopt;
}

template<CustomPickerProtocol T>
std::optional<Icon> pickerEntryIcon(const T &value)
{
    using D = PickerDescription<T>;
    if constexpr (requires { { D::pickerEntryIcon(value) } -> std::convertible_to<std::optional<Icon>>; })
        return D::pickerEntryIcon(value);
    else if constexpr (requires { { value.pickerEntryIcon() } -> std::convertible_to<std::optional<Icon>>; })
        return value.pickerEntryIcon();
    else
        return std::optional<Icon>(pickerKindIcon<T>());
}

template<CustomPickerProtocol T>
QString pickerSelectedTitle(const T &value)
{
    using D = PickerDescription<T>;
    if constexpr (requires { { D::selectedTitle(value) } -> std::convertible_to<QString>; })
        return D::selectedTitle(value);
    else if constexpr (requires { { value.selectedTitle() } -> std::convertible_to<QString>; })
        return value.selectedTitle();
    else
        return pickerEntryTitle(value);
}

template<CustomPickerProtocol T>
std::optional<Icon> pickerSelectedIcon(const T &value)
{
    using D = PickerDescription<T>;
    if constexpr (requires { { D::selectedIcon(value) } -> std::convertible_to<std::optional<Icon>>; })
        return D::selectedIcon(value);
    else if constexpr (requires { { value.selectedIcon() } -> std::convertible_to<std::optional<Icon>>; })
        return value.selectedIcon();
    else
        return pickerEntryIcon(value);
}

template<CustomPickerProtocol T>
std::optional<QColor> pickerTint(const T &value)
{
    using D = PickerDescription<T>;
    if constexpr (requires { { D::tint(value) } -> std::convertible_to<std::optional<QColor>>; })
        return D::tint(value);
    else if constexpr (requires { { value.tint() } -> std::convertible_to<std::optional<QColor>>; })
        return value.tint();
    else
        return std::nullopt;
}

} // namespace Vostrel
