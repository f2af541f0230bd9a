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
    QVariantMap row;
    for (const QVariantMap &columns : columnsByProperty)
        row.insert(columns);
    row.insert(QStringLiteral("id"), id);

    bool onlyChanged = changed.has_value() && !columnsByProperty.isEmpty();
    if (onlyChanged) {
        for (const QString &name : *changed) {
            if (!columnsByProperty.contains(name)) {
                onlyChanged = false;
                break;
            }
        }
    }

    QVariantMap changes;
    if (onlyChanged) {
        for (const QString &name : *changed)
            changes.insert(columnsByProperty.value(name));
    } else {
        changes = row;
        changes.remove(QStringLiteral("id"));
    }
    return RowWrite::upsert(table, id, std::move(changes), std::move(row));
}

} // namespace Vostrel
