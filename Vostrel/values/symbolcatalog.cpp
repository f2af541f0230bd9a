#include "Vostrel/values/symbolcatalog.h"

#include <initializer_list>

namespace Vostrel {

namespace {

struct Row
{
    const char16_t *name;
    const char16_t *label;
    std::initializer_list<const char16_t *> keywords;
};

// The table is generated from the symbol pictures' mapping by scripts/generate-symbol-catalog.
const Row rows[] = {
#include "Vostrel/values/symbolcatalog.inc"
};

} // namespace

const QList<IconSymbol> &symbolCatalog()
{
    static const QList<IconSymbol> catalog = [] {
        QList<IconSymbol> symbols;
        symbols.reserve(std::size(rows));
        for (const Row &row : rows) {
            IconSymbol symbol{QString::fromUtf16(row.name), QString::fromUtf16(row.label), {}};
            for (const char16_t *keyword : row.keywords)
                symbol.searchKeywords.append(QString::fromUtf16(keyword));
            symbols.append(std::move(symbol));
        }
        return symbols;
    }();
    return catalog;
}

const KeywordSearchIndex<IconSymbol> &symbolSearchIndex()
{
    static const KeywordSearchIndex<IconSymbol> index(
        symbolCatalog(), [](const IconSymbol &s) { return s.label; }, [](const IconSymbol &s) { return s.searchKeywords; });
    return index;
}

} // namespace Vostrel
