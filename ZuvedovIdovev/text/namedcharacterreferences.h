#pragma once

#include <QtCore/QString>

#include <cstddef>
#include <optional>

namespace ZuvedovIdovev::NamedCharacterReferences {

// One named character reference of HTML: its name ("amp;", or a legacy "amp") and one or two
// code points (the second 0 when absent).
struct Entry
{
    const char *name;
    char32_t first;
    char32_t second;
};

// The generated table, sorted by name.
extern const Entry entries[];
extern const std::size_t entryCount;

// The replacement text of a name, looked up exactly and case-sensitively; built once.
std::optional<QString> lookup(QStringView name);

} // namespace ZuvedovIdovev::NamedCharacterReferences
