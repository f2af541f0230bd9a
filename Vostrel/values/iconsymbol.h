#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Vostrel {

// One entry of the symbol picker: an application symbol ("ryx.checklist.fill"), the text shown
// for it and the words search finds it by. Identified by its name; equal only when all three
// fields are, the keywords in order.
struct IconSymbol
{
    QString name;
    QString label;
    QStringList searchKeywords;

    const QString &id() const { return name; }
    bool operator==(const IconSymbol &) const = default;
};

inline size_t qHash(const IconSymbol &symbol, size_t seed = 0) noexcept
{
    return qHashMulti(seed, symbol.name, symbol.label, symbol.searchKeywords);
}

} // namespace Vostrel
