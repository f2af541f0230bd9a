#pragma once

#include "Vostrel/store/batchsaveable.h"
#include "Vostrel/store/jsoncolumn.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

namespace Vostrel {

// The shape every record with auto-save shares. A setter stores the new value, notifies its
// observers only when it differs and then, while autoSaveEnabled() is on, queues the field's
// stored name ("_title") with the batch save manager. Fillers (row readers, merges of fresh
// copies) switch auto-save off with AutoSaveOff.
//
// Two guards keep stored data whole: a record that cannot be written now (a per-user row
// without its user) refuses the save and says so instead of pretending it was saved; and a
// field whose column did not decode when the record was read is never written over, so a
// value this version cannot read is not replaced by an empty one.
class AutoSaveRecord : public BatchSaveable
{
public:
    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    // Field names (without "_") whose stored column did not decode at the last read.
    const QSet<QString> &undecodedFields() const { return m_undecoded; }
    void setUndecodedFields(const QSet<QString> &fields) { m_undecoded = fields; }
    void markUndecoded(const QString &field) { m_undecoded.insert(field); }

    // Why the record cannot be written now; none when it can.
    virtual std::optional<QString> unwritableReason() const { return std::nullopt; }

protected:
    // `saveDelay`: how long the batch save manager waits after a change (its default when none).
    explicit AutoSaveRecord(std::optional<std::chrono::milliseconds> saveDelay = std::nullopt)
        : m_saveDelay(saveDelay)
    {
    }
    AutoSaveRecord(const AutoSaveRecord &) = default;
    AutoSaveRecord &operator=(const AutoSaveRecord &) = default;

    // Queues `field` ("_name") when auto-save is on; a record that cannot be written logs the
    // refusal and tells its observers through reportRefusedSave instead.
    void queueSave(const QString &field);

    // The one setter: stores `value`; when it differs (by `equal`) emits `changed` and queues
    // `field` (none for fields that are not saved). Returns whether it differed.
    template<typename Owner, typename T, typename Equal = std::equal_to<T>>
    bool assignField(Owner *owner, T &member, const T &value, void (Owner::*changed)(),
                     const QString &field = QString(), Equal equal = Equal())
    {
        const bool differs = !equal(member, value);
        member = value;
        if (!differs)
            return false;
        Q_EMIT(owner->*changed)();
        if (!field.isEmpty())
            queueSave(field);
        return true;
    }

    // Tells the record's observers that a save was refused; records with a signal override it.
    virtual void reportRefusedSave(const QString &reason);

    // Leaves the columns of undecoded fields out of a row write (logged once per write).
    void dropUndecodedColumns(QMap<QString, QVariantMap> &columnsByField) const;
    // Puts one JSON column. A value that cannot be encoded holds the whole save back (the flush
    // keeps it queued) and is logged; it is never written as NULL. Returns whether it was put.
    bool putEncoded(QVariantMap &columns, const QString &column, const JsonColumnText &text) const;

private:
    bool m_autoSaveEnabled = true;
    std::optional<std::chrono::milliseconds> m_saveDelay;
    QSet<QString> m_undecoded;
};

// Switches a record's auto-save off for a scope and restores the value it found.
class AutoSaveOff
{
public:
    explicit AutoSaveOff(AutoSaveRecord &record) : m_record(record), m_was(record.autoSaveEnabled())
    {
        record.setAutoSaveEnabled(false);
    }
    ~AutoSaveOff() { m_record.setAutoSaveEnabled(m_was); }
    AutoSaveOff(const AutoSaveOff &) = delete;
    AutoSaveOff &operator=(const AutoSaveOff &) = delete;

private:
    AutoSaveRecord &m_record;
    bool m_was;
};

} // namespace Vostrel
