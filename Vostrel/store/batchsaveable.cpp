#include "Vostrel/store/batchsaveable.h"

#include "Vostrel/store/batchsavemanager.h"

namespace Vostrel {

BatchSaveable::~BatchSaveable()
{
    BatchSaveManager::discardEverywhere(this);
}

RowWrite BatchSaveable::upsertRowWrite(const QString &table, const QString &id,
                                       const QMap<QString, QVariantMap> &columnsByProperty,
                                       const ChangeSet &changed)
{
    bool onlyChanged = changed.has_value() && !columnsByProperty.isEmpty();
    if (onlyChanged) {
        for (const QString &name : *changed) {
            if (!columnsByProperty.contains(name)) {
                onlyChanged = false;
                break;
            }
        }
    }

    // Columns go into the maps one by one: merging whole maps copies each of them first, and
    // a flush builds this for every row it writes.
    QVariantMap row;
    QVariantMap changes;
    for (const QVariantMap &columns : columnsByProperty) {
        for (auto column = columns.cbegin(); column != columns.cend(); ++column) {
            row.insert(column.key(), column.value());
            if (!onlyChanged && column.key() != QLatin1String("id"))
                changes.insert(column.key(), column.value());
        }
    }
    row.insert(QStringLiteral("id"), id);
    if (onlyChanged) {
        for (const QString &name : *changed) {
            const QVariantMap columns = columnsByProperty.value(name);
            for (auto column = columns.cbegin(); column != columns.cend(); ++column)
                changes.insert(column.key(), column.value());
        }
    }
    return RowWrite::upsert(table, id, std::move(changes), std::move(row));
}

} // namespace Vostrel
