#pragma once

#include "Vostrel/store/rowwrite.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>

#include <optional>

namespace Vostrel {

// Changed property names of a record (without the leading "_"); nullopt means "all".
using ChangeSet = std::optional<QSet<QString>>;

// A record that the batch save manager can write. Implemented by QObject records; the
// manager identifies a queued record by object identity.
class BatchSaveable
{
public:
    virtual ~BatchSaveable();

    virtual QString id() const = 0;
    virtual QList<RowWrite> rowWrites(const ChangeSet &changed) const = 0;

    // The one builder of a record's upsert. `columnsByProperty` maps each property name to
    // the columns it fills. `row` is every column plus "id"; `changes` holds only the
    // columns of the changed properties when every changed name is known, else all of
    // `row` but "id". An empty change set gives empty `changes`.
    static RowWrite upsertRowWrite(const QString &table, const QString &id,
                                   const QMap<QString, QVariantMap> &columnsByProperty,
                                   const ChangeSet &changed);
};

} // namespace Vostrel
