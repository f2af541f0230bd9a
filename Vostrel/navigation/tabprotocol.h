#pragma once

#include "Vostrel/values/icon.h"

#include <QtCore/QString>

#include <concepts>
#include <optional>

namespace Vostrel {

// A closed choice shown as one tab of a tab switcher: a text and an optional icon, found
// through the free functions `tabTitle(value)` and `tabIcon(value)`.
template<typename T>
concept TabProtocol = requires(const T &value) {
    { tabTitle(value) } -> std::convertible_to<QString>;
    { tabIcon(value) } -> std::convertible_to<std::optional<Icon>>;
};

} // namespace Vostrel
