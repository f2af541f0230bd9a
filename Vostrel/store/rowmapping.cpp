#include "Vostrel/store/rowmapping.h"

#include "Vostrel/store/storelogging.h"

namespace Vostrel {

void logSkippedRow(const QString &table, const Platform::RowError &error)
{
    qCWarning(lcStore).noquote() << "skipped a row of" << (table.isEmpty() ? QStringLiteral("a query") : table)
                                 << "- column" << error.column << ":" << error.message;
}

} // namespace Vostrel
