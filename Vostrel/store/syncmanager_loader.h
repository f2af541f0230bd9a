#pragma once

// The template part of SyncManager: how a loader reads and decodes its rows.

#include "Vostrel/store/rowmapping.h"
#include "Vostrel/store/syncmanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <type_traits>

namespace Vostrel {

namespace detail {
template<typename T>
struct IsQObjectPointer : std::false_type
{
};
template<typename T>
struct IsQObjectPointer<std::unique_ptr<T>> : std::is_base_of<QObject, T>
{
};
} // namespace detail

template<typename Reader, typename Handler>
SyncManager::Loader SyncManager::makeLoader(QString sql, QVariantList params, Reader reader, Handler handler)
{
    Loader loader;
    loader.read = [sql = std::move(sql), params = std::move(params), reader = std::move(reader),
                   handler = std::move(handler)](Platform::Transaction &transaction)
        -> std::expected<Loader::Apply, Platform::DatabaseError> {
        using Value = detail::MappedValue<Reader>;
        using Rows = detail::Rows<Value>;
        auto rows = std::make_shared<Rows>();
        auto unreadIds = std::make_shared<QSet<QString>>();
        // Records are decoded here, off the main thread, and handed over whole.
        QThread *mainThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
        auto ran = transaction.query(sql, params, [&](const Platform::RowCursor &row) {
            auto mapped = reader(row);
            if (!mapped) {
                logSkippedRow({}, mapped.error());
                // A row that exists but cannot be read is no deletion: its id keeps the
                // cached record in place.
                if (auto id = row.getString(u"id"))
                    unreadIds->insert(*id);
                return;
            }
            if constexpr (detail::IsQObjectPointer<Value>::value) {
                if (mainThread && *mapped)
                    (*mapped)->moveToThread(mainThread);
            }
            rows->push_back(Value(std::move(*mapped)));
        });
        if (!ran)
            return std::unexpected(ran.error());
        return Loader::Apply([rows, unreadIds, handler]() mutable { handler(std::move(*rows), *unreadIds); });
    };
    return loader;
}

} // namespace Vostrel
