#pragma once

#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <expected>
#include <optional>

struct sqlite3_stmt;

namespace Platform {

struct RowError
{
    QString column;
    QString message; // "missing column \"x\"", "null in column \"x\"", parse errors ...
};

// One result row, read by column name. Readers of required values fail on a missing
// column or a NULL; *Optional readers give nullopt on NULL but still fail on a missing
// column or a value that does not convert.
class RowCursor
{
public:
    // A row held in memory (tests, rows built from JSON, rows copied off a statement).
    RowCursor(QStringList columns, QVariantList values);
    // A statement's current row, copied: it outlives the step.
    explicit RowCursor(sqlite3_stmt *statement);
    // The same with the statement's column names read once (columnNamesOf) for all its rows.
    RowCursor(sqlite3_stmt *statement, const QStringList &columns);
    static QStringList columnNamesOf(sqlite3_stmt *statement);

    bool hasColumn(QStringView column) const;
    QStringList columnNames() const;
    QVariant value(QStringView column) const; // null QVariant when missing or NULL

    std::expected<QString, RowError> getString(QStringView column) const;
    std::expected<std::optional<QString>, RowError> getStringOptional(QStringView column) const;
    std::expected<qint64, RowError> getInt64(QStringView column) const;
    std::expected<std::optional<qint64>, RowError> getInt64Optional(QStringView column) const;
    std::expected<double, RowError> getDouble(QStringView column) const;
    std::expected<std::optional<double>, RowError> getDoubleOptional(QStringView column) const;
    std::expected<bool, RowError> getBool(QStringView column) const;
    std::expected<std::optional<bool>, RowError> getBoolOptional(QStringView column) const;

    // ISO 8601 text through Date::parseISO8601; an empty or malformed text is an error.
    std::expected<Date, RowError> getDate(QStringView column) const;
    std::expected<std::optional<Date>, RowError> getDateOptional(QStringView column) const;

    // JSON text decoded with row-style dates (ISO 8601).
    std::expected<QJsonValue, RowError> getJSONValue(QStringView column) const;
    std::expected<std::optional<QJsonValue>, RowError> getJSONValueOptional(QStringView column) const;

    template<typename T>
    std::expected<T, RowError> getJSON(QStringView column) const
    {
        auto json = getJSONValue(column);
        if (!json)
            return std::unexpected(json.error());
        auto decoded = T::fromJson(*json, JsonCoder::row());
        if (!decoded)
            return std::unexpected(RowError{column.toString(), decoded.error().message});
        return std::move(*decoded);
    }
    template<typename T>
    std::expected<std::optional<T>, RowError> getJSONOptional(QStringView column) const
    {
        auto json = getJSONValueOptional(column);
        if (!json)
            return std::unexpected(json.error());
        if (!*json)
            return std::optional<T>{};
        auto decoded = T::fromJson(**json, JsonCoder::row());
        if (!decoded)
            return std::unexpected(RowError{column.toString(), decoded.error().message});
        return std::optional<T>(std::move(*decoded));
    }

    // A copy of this row that outlives the statement.
    RowCursor detached() const;

private:
    int indexOf(QStringView column) const;
    QVariant valueAt(qsizetype index) const;
    void copyValues(sqlite3_stmt *statement);
    // The stored bytes of a text column of a row copied off a statement.
    std::optional<QByteArrayView> packedText(qsizetype index) const;
    // The text reader's answer for the column at `index` (named `column` in errors).
    std::expected<std::optional<QString>, RowError> textAt(qsizetype index, QStringView column) const;
    template<typename T, typename Convert>
    std::expected<std::optional<T>, RowError> readOptional(QStringView column, const char *kind,
                                                           Convert convert) const;

    QStringList m_columns;
    // A row held in memory keeps its values; a row copied off a statement keeps one block
    // (a cell per column, then the text and blob bytes) and makes values only when read.
    QVariantList m_values;
    QByteArray m_packed;
};

} // namespace Platform
