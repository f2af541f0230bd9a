#pragma once

#include "MermaidRender/diagramimage.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace MermaidRender {

// The identity of a cached rendering: the source (prefixed for other formats), the theme's
// fingerprint and the spacing's text form. The hash is computed once.
class RenderKey
{
public:
    RenderKey(QString source, QString theme, QString spacing);

    const QString &source() const { return m_source; }
    const QString &theme() const { return m_theme; }
    const QString &spacing() const { return m_spacing; }
    size_t precomputedHash() const { return m_hash; }

    friend bool operator==(const RenderKey &a, const RenderKey &b)
    {
        return a.m_hash == b.m_hash && a.m_theme == b.m_theme && a.m_spacing == b.m_spacing
            && a.m_source == b.m_source;
    }

private:
    QString m_source;
    QString m_theme;
    QString m_spacing;
    size_t m_hash = 0;
};

inline size_t qHash(const RenderKey &key, size_t seed = 0) noexcept
{
    return key.precomputedHash() ^ seed;
}

// The process-wide cache of finished diagram images. An entry holds the laid-out drawing, not
// pixels, and costs the bytes that drawing holds; the least recently used entries leave when the
// total passes the limit. Safe from any thread; concurrent misses of one key render once and the
// others wait for that result.
class RenderCache
{
public:
    struct Entry
    {
        DiagramImage image;
        std::optional<QString> altText;
    };
    using EntryPtr = std::shared_ptr<const Entry>;

    explicit RenderCache(qint64 costLimit = 64 * 1024 * 1024);
    static RenderCache &shared();

    EntryPtr find(const RenderKey &key);
    // The cached entry, or the result of `render` (stored when present with `cost`).
    EntryPtr obtain(const RenderKey &key,
                    const std::function<std::pair<EntryPtr, qint64>()> &render);
    void insert(const RenderKey &key, EntryPtr entry, qint64 cost);

    qint64 totalCost() const;
    qsizetype count() const;
    qint64 renderCount() const;
    void clear();

private:
    struct Slot
    {
        EntryPtr entry;
        qint64 cost = 0;
        std::list<RenderKey>::iterator age;
    };
    void insertLocked(const RenderKey &key, EntryPtr entry, qint64 cost);

    mutable std::mutex m_mutex;
    qint64 m_limit;
    qint64 m_total = 0;
    qint64 m_renders = 0;
    QHash<RenderKey, Slot> m_slots;
    std::list<RenderKey> m_ages; // most recent first
    QHash<RenderKey, std::shared_future<EntryPtr>> m_inFlight;
};

} // namespace MermaidRender
