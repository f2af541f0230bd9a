#pragma once

#include "Vostrel/store/rowwrite.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>

#include <optional>
#include <utility>

namespace Vostrel {

// Changed property names of a record (without the leading "_"); nullopt means "all".
using ChangeSet = std::optional<QSet<QString>>;

// A record that the batch save manager can write. Implemented by QObject records; the
// manager identifies a queued record by object identity.
//
// A record's destructor must begin with `BatchSaveManager::shared().forget(this);` so that
// a save still queued is written while rowWrites() can run. This base destructor only
// removes leftovers (logging that their writes were lost), so no queue ever holds a dangling
// pointer.
//
// Structured columns: build their text with jsonColumnText and put it with putJSONColumn
// (Vostrel/store/jsoncolumn.h). A value that cannot be encoded is left out of both `row`
// and `changes`, and a warning is logged, instead of being written as NULL.
class BatchSaveable
{
public:
    BatchSaveable() = default;
    BatchSaveable(const BatchSaveable &) = default;
    BatchSaveable &operator=(const BatchSaveable &) = default;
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

    // Called from rowWrites when a value of the record cannot be encoded: the flush writes
    // nothing of the record and keeps its save queued, rather than storing a NULL in place of
    // the value. The caller logs which column failed.
    void holdBackSave() const { m_saveHeldBack = true; }
    // Whether the last rowWrites held the save back; clears the mark.
    bool takeSaveHeldBack() const { return std::exchange(m_saveHeldBack, false); }

private:
    mutable bool m_saveHeldBack = false;
};

} // namespace Vostrel
