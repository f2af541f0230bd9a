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

// Runs `work(part)` for every part in 0..parts-1, part 0 on the calling thread and the
// others on the decoding threads, and returns when all are done.
void runDecodeParts(int parts, const std::function<void(int)> &work);
// How many parts a read of `rows` rows is decoded in.
int decodePartCount(qsizetype rows);

// Decodes read rows with `reader`, in parts on several threads when there are many; records
// keep the query order. QObject records are handed to the main thread. The ids of rows the
// reader refused go to `unreadIds`.
template<typename Reader>
auto decodeRows(const QList<Platform::RowCursor> &cursors, const Reader &reader, QSet<QString> &unreadIds)
{
    using Value = detail::MappedValue<Reader>;
    using Rows = detail::Rows<Value>;
    const int parts = decodePartCount(cursors.size());
    std::vector<Rows> decoded(static_cast<size_t>(parts));
    std::vector<QSet<QString>> unread(static_cast<size_t>(parts));
    QThread *mainThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    runDecodeParts(parts, [&](int part) {
        const qsizetype begin = cursors.size() * part / parts;
        const qsizetype end = cursors.size() * (part + 1) / parts;
        Rows &rows = decoded[size_t(part)];
        rows.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i) {
            const Platform::RowCursor &row = cursors.at(i);
            auto mapped = reader(row);
            if (!mapped) {
                logSkippedRow({}, mapped.error());
                // A row that exists but cannot be read is no deletion: its id keeps the
                // cached record in place.
                if (auto id = row.getString(u"id"))
                    unread[size_t(part)].insert(*id);
                continue;
            }
            if constexpr (detail::IsQObjectPointer<Value>::value) {
                // Made on this thread; only this thread may hand it over.
                if (mainThread && *mapped)
                    (*mapped)->moveToThread(mainThread);
            }
            rows.push_back(Value(std::move(*mapped)));
        }
    });
    Rows all = std::move(decoded.front());
    for (size_t part = 1; part < decoded.size(); ++part) {
        for (auto &value : decoded[part])
            all.push_back(std::move(value));
    }
    for (const QSet<QString> &ids : unread)
        unreadIds.unite(ids);
    return all;
}

template<typename Reader, typename Handler>
SyncManager::Loader SyncManager::makeLoader(QString sql, QVariantList params, Reader reader, Handler handler)
{
    Loader loader;
    loader.read = [sql = std::move(sql), params = std::move(params), reader = std::move(reader),
                   handler = std::move(handler)](Platform::Transaction &transaction)
        -> std::expected<Loader::Apply, Platform::DatabaseError> {
        // Rows are copied off the statement first, then decoded here, off the main thread,
        // and handed over whole.
        QList<Platform::RowCursor> cursors;
        auto ran = transaction.query(sql, params, [&](const Platform::RowCursor &row) { cursors.append(row); });
        if (!ran)
            return std::unexpected(ran.error());
        auto unreadIds = std::make_shared<QSet<QString>>();
        auto rows = std::make_shared<decltype(decodeRows(cursors, reader, *unreadIds))>(
            decodeRows(cursors, reader, *unreadIds));
        return Loader::Apply([rows, unreadIds, handler]() mutable { handler(std::move(*rows), *unreadIds); });
    };
    return loader;
}

} // namespace Vostrel
