#pragma once

#include "NoteEditor/blockviews/artworkrequest.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace NoteEditor {

// The cancellation token of one render request.
struct RenderTicket
{
    bool cancelled = false;
};

// Draws chart and diagram pictures into a cache keyed by request. A render starts on a later turn
// of the main loop (through the injectable clock, so tests drive it); charts are drawn there,
// diagrams on a pool thread. Completions are called on the main loop; asking again for a picture
// on its way joins the waiting completions.
class ArtworkRasterizer
{
public:
    ArtworkRasterizer();
    ~ArtworkRasterizer();

    std::shared_ptr<RenderTicket> render(const ArtworkRequest &request,
                                         std::function<void()> completion);
    std::optional<QImage> cachedImage(const ArtworkRequest &request) const;
    // The natural size of a drawn diagram, cached per source; none when it cannot be drawn.
    std::optional<QSizeF> naturalSize(const QString &diagramSource);

    // Draws a request at once, without the cache.
    static std::optional<QImage> draw(const ArtworkRequest &request);

    int renderCount() const { return m_renders; }

private:
    void finish(const QString &key, const std::optional<QImage> &image);

    struct Waiting
    {
        std::shared_ptr<RenderTicket> ticket;
        std::function<void()> completion;
    };

    QObject m_context; // owns the scheduled renders; they die with the rasterizer
    QHash<QString, QImage> m_cache;
    QHash<QString, std::vector<Waiting>> m_pending;
    QHash<QString, std::optional<QSizeF>> m_naturalSizes;
    int m_renders = 0;
};

} // namespace NoteEditor
