#pragma once

#include <QtCore/QString>

#include <optional>
#include <span>

namespace ZuvedovIdovev::EnumText {

// Text forms of model enumerations: the names are listed in case order, and a case is built
// only from its exact, case-sensitive text.
template<typename E>
QString text(std::span<const char16_t *const> names, E value)
{
    return QString::fromUtf16(names[static_cast<size_t>(value)]);
}

template<typename E>
std::optional<E> fromText(std::span<const char16_t *const> names, QStringView text)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == QStringView(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace ZuvedovIdovev::EnumText
