#pragma once

#include "Vostrel/values/icon.h"

#include <optional>

namespace Vostrel {

// The picture of a toast: a regular icon, or the animated flame that celebrates completed tasks.
class ToastIconType
{
public:
    enum class Kind { icon, fire };

    static ToastIconType icon(const Icon &icon) { return ToastIconType(Kind::icon, icon); }
    static ToastIconType fire() { return ToastIconType(Kind::fire, std::nullopt); }

    Kind kind() const { return m_kind; }
    // The payload of `icon`; none for `fire`.
    std::optional<Icon> iconPayload() const { return m_icon; }

    bool operator==(const ToastIconType &other) const = default;

private:
    ToastIconType(Kind kind, std::optional<Icon> icon) : m_kind(kind), m_icon(std::move(icon)) {}

    Kind m_kind;
    std::optional<Icon> m_icon;
};

} // namespace Vostrel
