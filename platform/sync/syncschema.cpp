#include "platform/sync/syncschema.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace Platform {

QStringList SyncTable::columnNames() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const SyncColumn &column : columns)
        names.append(column.name);
    return names;
}

const SyncColumn *SyncTable::column(const QString &name) const
{
    for (const SyncColumn &column : columns) {
        if (column.name == name)
            return &column;
    }
    return nullptr;
}

const SyncTable *SyncSchema::table(const QString &name) const
{
    for (const SyncTable &table : m_tables) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

std::optional<SyncSchemaError> SyncSchema::validate() const
{
    // Names end up inside SQL text (triggers, DDL), so only plain identifiers are allowed.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    QSet<QString> tableNames;
    for (const SyncTable &table : m_tables) {
        if (!identifier.match(table.name).hasMatch())
            return SyncSchemaError{QStringLiteral("invalid table name \"%1\"").arg(table.name)};
        if (table.name.startsWith(QLatin1String("sync_")) || table.name.startsWith(QLatin1String("sqlite_")))
            return SyncSchemaError{QStringLiteral("table name \"%1\" is reserved").arg(table.name)};
        if (tableNames.contains(table.name))
            return SyncSchemaError{QStringLiteral("table \"%1\" declared twice").arg(table.name)};
        tableNames.insert(table.name);
        QSet<QString> columnNames;
        for (const SyncColumn &column : table.columns) {
            if (!identifier.match(column.name).hasMatch())
                return SyncSchemaError{QStringLiteral("invalid column name \"%1\" in \"%2\"").arg(column.name, table.name)};
            if (column.name == QLatin1String("id"))
                return SyncSchemaError{QStringLiteral("table \"%1\" declares its own id column").arg(table.name)};
            if (columnNames.contains(column.name))
                return SyncSchemaError{QStringLiteral("column \"%1\" declared twice in \"%2\"").arg(column.name, table.name)};
            columnNames.insert(column.name);
        }
        QSet<QString> indexNames;
        for (const SyncIndex &index : table.indexes) {
            if (!identifier.match(index.name).hasMatch() || indexNames.contains(index.name))
                return SyncSchemaError{QStringLiteral("invalid or repeated index \"%1\" in \"%2\"").arg(index.name, table.name)};
            indexNames.insert(index.name);
            if (index.columns.isEmpty())
                return SyncSchemaError{QStringLiteral("index \"%1\" of \"%2\" has no columns").arg(index.name, table.name)};
            for (const SyncIndexColumn &column : index.columns) {
                if (column.name != QLatin1String("id") && !columnNames.contains(column.name))
                    return SyncSchemaError{QStringLiteral("index \"%1\" of \"%2\" names unknown column \"%3\"")
                                               .arg(index.name, table.name, column.name)};
            }
        }
    }
    return std::nullopt;
}

} // namespace Platform
