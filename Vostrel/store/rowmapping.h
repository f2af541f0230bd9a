#pragma once

#include "platform/database.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <type_traits>
#include <utility>
#include <vector>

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
template<typename T, typename Mapper>
using Value = std::conditional_t<std::is_void_v<T>, MappedValue<Mapper>, T>;
// QList needs copyable values; move-only ones (std::unique_ptr) come in a std::vector.
template<typename V>
using Rows = std::conditional_t<std::is_copy_constructible_v<V>, QList<V>, std::vector<V>>;
} // namespace detail

// Maps rows with `mapper` (a row reader returning std::expected<T, RowError>). One malformed
// row is skipped and logged; it never fails the whole read nor hides the other records.
// T defaults to what the mapper gives. The result is a QList, or a std::vector for
// move-only values.
template<typename T = void, typename Mapper>
auto mapRows(const QList<Platform::RowCursor> &rows, Mapper mapper, const QString &table = {},
             RowMappingReport *report = nullptr)
{
    using Value = detail::Value<T, Mapper>;
    detail::Rows<Value> values;
    values.reserve(rows.size());
    for (const Platform::RowCursor &row : rows) {
        auto mapped = mapper(row);
        if (!mapped) {
            logSkippedRow(table, mapped.error());
            if (report)
                report->skipped.append(mapped.error());
            continue;
        }
        values.push_back(Value(std::move(*mapped)));
    }
    return values;
}

// Runs `sql` and maps each row as it comes, with the same skipping. Only a failing statement
// fails the whole read.
template<typename T = void, typename Mapper>
auto queryRows(Platform::Transaction &transaction, const QString &sql, const QVariantList &params, Mapper mapper,
               const QString &table = {}, RowMappingReport *report = nullptr)
    -> std::expected<detail::Rows<detail::Value<T, Mapper>>, Platform::DatabaseError>
{
    using Value = detail::Value<T, Mapper>;
    detail::Rows<Value> values;
    auto ran = transaction.query(sql, params, [&](const Platform::RowCursor &row) {
        auto mapped = mapper(row);
        if (!mapped) {
            logSkippedRow(table, mapped.error());
            if (report)
                report->skipped.append(mapped.error());
            return;
        }
        values.push_back(Value(std::move(*mapped)));
    });
    if (!ran)
        return std::unexpected(ran.error());
    return values;
}

} // namespace Vostrel
