#pragma once

// The template part of SyncManager: how a loader reads and decodes its rows.

#include "Vostrel/store/rowmapping.h"
#include "Vostrel/store/syncmanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSemaphore>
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

// Runs `job` on one of the decoding threads.
void startDecodeJob(std::function<void()> job);

// Decodes the rows of a query with `reader` while the query still reads them: each block of
// rows goes to a decoding thread as soon as it is read, and the reading thread decodes the
// last, short block itself. Records keep the query order; QObject records are handed to the
// main thread. The ids of rows the reader refused go to `unreadIds`. Every block's rows are
// freed on the thread that decoded them.
template<typename Reader>
class RowDecoder
{
public:
    using Value = detail::MappedValue<Reader>;
    using Rows = detail::Rows<Value>;

    // Below a few thousand rows the hand-over costs more than it saves.
    static constexpr qsizetype blockRows = 4000;

    explicit RowDecoder(const Reader &reader) : m_reader(reader)
    {
        QCoreApplication *app = QCoreApplication::instance();
        m_mainThread = app ? app->thread() : nullptr;
    }
    RowDecoder(const RowDecoder &) = delete;
    RowDecoder &operator=(const RowDecoder &) = delete;
    ~RowDecoder() { waitForBlocks(); }

    void add(const Platform::RowCursor &row)
    {
        m_pending.append(row);
        if (m_pending.size() < blockRows)
            return;
        auto block = std::make_unique<Block>();
        block->cursors = std::exchange(m_pending, {});
        Block *started = block.get();
        m_blocks.push_back(std::move(block));
        ++m_started;
        startDecodeJob([this, started] {
            decode(*started);
            m_done.release();
        });
    }

    // Decodes what is left and hands every record over in query order.
    Rows finish(QSet<QString> &unreadIds)
    {
        Block last;
        last.cursors = std::exchange(m_pending, {});
        decode(last);
        waitForBlocks();
        qsizetype count = last.rows.size();
        for (const auto &block : m_blocks)
            count += qsizetype(block->rows.size());
        Rows all;
        all.reserve(count);
        for (const auto &block : m_blocks) {
            for (auto &value : block->rows)
                all.push_back(std::move(value));
            unreadIds.unite(block->unread);
        }
        for (auto &value : last.rows)
            all.push_back(std::move(value));
        unreadIds.unite(last.unread);
        m_blocks.clear();
        return all;
    }

private:
    struct Block
    {
        QList<Platform::RowCursor> cursors;
        Rows rows;
        QSet<QString> unread;
    };

    void waitForBlocks()
    {
        m_done.acquire(std::exchange(m_started, 0));
    }

    void decode(Block &block) const
    {
        block.rows.reserve(block.cursors.size());
        for (const Platform::RowCursor &row : std::as_const(block.cursors)) {
            auto mapped = m_reader(row);
            if (!mapped) {
                logSkippedRow({}, mapped.error());
                // A row that exists but cannot be read is no deletion: its id keeps the
                // cached record in place.
                if (auto id = row.getString(u"id"))
                    block.unread.insert(*id);
                continue;
            }
            if constexpr (detail::IsQObjectPointer<Value>::value) {
                // Made on this thread; only this thread may hand it over.
                if (m_mainThread && *mapped)
                    (*mapped)->moveToThread(m_mainThread);
            }
            block.rows.push_back(Value(std::move(*mapped)));
        }
        block.cursors = {};
    }

    const Reader &m_reader;
    QThread *m_mainThread = nullptr;
    QList<Platform::RowCursor> m_pending;
    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_started = 0;
    QSemaphore m_done;
};

template<typename Reader, typename Handler>
SyncManager::Loader SyncManager::makeLoader(QString sql, QVariantList params, Reader reader, Handler handler)
{
    Loader loader;
    loader.read = [sql = std::move(sql), params = std::move(params), reader = std::move(reader),
                   handler = std::move(handler)](Platform::Transaction &transaction)
        -> std::expected<Loader::Apply, Platform::DatabaseError> {
        // Decoded off the main thread, mostly while the query still reads, and handed over
        // whole.
        RowDecoder<Reader> decoder(reader);
        auto ran = transaction.query(sql, params, [&](const Platform::RowCursor &row) { decoder.add(row); });
        if (!ran)
            return std::unexpected(ran.error());
        auto unreadIds = std::make_shared<QSet<QString>>();
        auto rows = std::make_shared<typename RowDecoder<Reader>::Rows>(decoder.finish(*unreadIds));
        return Loader::Apply([rows, unreadIds, handler]() mutable { handler(std::move(*rows), *unreadIds); });
    };
    return loader;
}

} // namespace Vostrel
