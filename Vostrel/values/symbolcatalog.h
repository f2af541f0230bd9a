#pragma once

#include "Vostrel/values/iconsymbol.h"
#include "Vostrel/values/keywordsearchindex.h"

#include <QtCore/QList>

namespace Vostrel {

// The symbol picker's catalogue: the 288 application symbols in their fixed order, compiled
// in and made once, at first use.
const QList<IconSymbol> &symbolCatalog();

// The index the symbol picker searches, over symbolCatalog() in its order; made once.
const KeywordSearchIndex<IconSymbol> &symbolSearchIndex();

} // namespace Vostrel
