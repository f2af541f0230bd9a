#pragma once

#include "platform/database.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <type_traits>
#include <utility>

namespace Vostrel {

// What a mapping skipped: one error per malformed row.
struct RowMappingReport
{
    QList<Platform::RowError> skipped;
};

// Logs one skipped row: table, column and the reader's message (never the row's values).
void logSkippedRow(const QString &table, const Platform::RowError &error);

namespace detail {
template<typename Mapper>
using MappedValue =
    typename std::remove_cvref_t<std::invoke_result_t<Mapper &, const Platform::RowCursor &>>::value_type;
}

// Maps rows with `mapper` (a row reader returning std::expected<T, RowError>). One malformed
// row is skipped and logged; it never fails the whole read nor hides the other records.
// T defaults to what the mapper gives.
template<typename T = void, typename Mapper>
auto mapRows(const QList<Platform::RowCursor> &rows, Mapper mapper, const QString &table = {},
             RowMappingReport *report = nullptr)
{
    using Value = std::conditional_t<std::is_void_v<T>, detail::MappedValue<Mapper>, T>;
    QList<Value> values;
    values.reserve(rows.size());
    for (const Platform::RowCursor &row : rows) {
        auto mapped = mapper(row);
        if (!mapped) {
            logSkippedRow(table, mapped.error());
            if (report)
                report->skipped.append(mapped.error());
            continue;
        }
        values.append(Value(std::move(*mapped)));
    }
    return values;
}

// Runs `sql` and maps each row as it comes, with the same skipping. Only a failing statement
// fails the whole read.
template<typename T = void, typename Mapper>
auto queryRows(Platform::Transaction &transaction, const QString &sql, const QVariantList &params, Mapper mapper,
               const QString &table = {}, RowMappingReport *report = nullptr)
    -> std::expected<QList<std::conditional_t<std::is_void_v<T>, detail::MappedValue<Mapper>, T>>,
                     Platform::DatabaseError>
{
    using Value = std::conditional_t<std::is_void_v<T>, detail::MappedValue<Mapper>, T>;
    QList<Value> values;
    auto ran = transaction.query(sql, params, [&](const Platform::RowCursor &row) {
        auto mapped = mapper(row);
        if (!mapped) {
            logSkippedRow(table, mapped.error());
            if (report)
                report->skipped.append(mapped.error());
            return;
        }
        values.append(Value(std::move(*mapped)));
    });
    if (!ran)
        return std::unexpected(ran.error());
    return values;
}

} // namespace Vostrel
