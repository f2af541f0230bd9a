#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Platform {

enum class SyncColumnType { Text, Integer, Real };

struct SyncColumn
{
    QString name;
    SyncColumnType type = SyncColumnType::Text;

    static SyncColumn text(QString name) { return {std::move(name), SyncColumnType::Text}; }
    static SyncColumn integer(QString name) { return {std::move(name), SyncColumnType::Integer}; }
    static SyncColumn real(QString name) { return {std::move(name), SyncColumnType::Real}; }
    bool operator==(const SyncColumn &) const = default;
};

struct SyncIndexColumn
{
    QString name;
    bool ascending = true;
    bool operator==(const SyncIndexColumn &) const = default;
};

// Index names are per table: the same name may recur on several tables.
struct SyncIndex
{
    QString name;
    QList<SyncIndexColumn> columns;
    bool operator==(const SyncIndex &) const = default;
};

struct SyncTableOptions
{
    bool localOnly = false;          // changes are never queued for upload
    bool insertOnly = false;         // only inserts are queued, the table keeps no rows
    std::optional<QString> viewName; // overrides the name callers see
    bool trackMetadata = false;
    bool trackPreviousValues = false;
    bool ignoreEmptyUpdates = false;
    bool operator==(const SyncTableOptions &) const = default;
};

// A synchronised table. Its text primary key `id` is added by the sync client and is never
// among `columns`.
struct SyncTable
{
    QString name;
    QList<SyncColumn> columns;
    QList<SyncIndex> indexes;
    SyncTableOptions options;

    QStringList columnNames() const;
    const SyncColumn *column(const QString &name) const;
    bool operator==(const SyncTable &) const = default;
};

struct SyncSchemaError
{
    QString message;
};

class SyncSchema
{
public:
    SyncSchema() = default;
    explicit SyncSchema(QList<SyncTable> tables) : m_tables(std::move(tables)) {}

    const QList<SyncTable> &tables() const { return m_tables; }
    const SyncTable *table(const QString &name) const;

    // Names must be plain identifiers, unique, with no declared `id` column and no column
    // twice; index columns must be declared.
    std::optional<SyncSchemaError> validate() const;

private:
    QList<SyncTable> m_tables;
};

} // namespace Platform
