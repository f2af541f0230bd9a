#include "NoteEditor/blockviews/artworkrasterizer.h"

#include "MermaidRender/mermaidrenderer.h"
#include "NoteEditor/blockviews/chartimagerenderer.h"
#include "NoteEditor/document/seriespalette.h"
#include "platform/clock.h"

#include <QtGui/QPainter>

#include <chrono>

namespace NoteEditor {

ArtworkRasterizer::ArtworkRasterizer() = default;
ArtworkRasterizer::~ArtworkRasterizer() = default;

std::optional<QImage> ArtworkRasterizer::draw(const ArtworkRequest &request)
{
    if (const auto *chart = std::get_if<ChartRef>(&request.artwork)) {
        ChartImageRenderer renderer(request.accent, request.dark, request.size.width(), *chart);
        renderer.setScale(request.scale);
        return renderer.image();
    }
    const auto &diagram = std::get<DiagramRef>(request.artwork);
    MermaidRender::DiagramTheme theme = MermaidRender::DiagramTheme::standard(request.dark);
    if (request.accent.isValid()) {
        theme.accent = request.accent;
        theme.palette = seriesPalette(request.accent);
    }
    if (request.canvas)
        theme.canvas = *request.canvas;
    auto picture = MermaidRender::MermaidRenderer::render(
        diagram.source, theme, ZuvedovIdovev::DiagramSpacing::defaultSpacing());
    if (!picture || request.size.isEmpty())
        return picture;
    // Fit the picture into the requested size at the requested pixel density.
    const double scale = request.scale > 0 ? request.scale : 1;
    QImage fitted(QSize(int(request.size.width() * scale), int(request.size.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    fitted.setDevicePixelRatio(scale);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), request.size), *picture);
    painter.end();
    return fitted;
}

std::shared_ptr<RenderTicket> ArtworkRasterizer::render(const ArtworkRequest &request,
                                                        std::function<void()> completion)
{
    auto ticket = std::make_shared<RenderTicket>();
    const QString key = request.key();
    auto &waiting = m_pending[key];
    const bool first = waiting.empty();
    waiting.push_back({ticket, std::move(completion)});
    if (!first)
        return ticket;
    Platform::Clock::current().schedule(std::chrono::milliseconds(0), &m_context,
                                        [this, request, key] {
        const auto waitingNow = m_pending.take(key);
        bool wanted = false;
        for (const auto &w : waitingNow)
            wanted = wanted || !w.ticket->cancelled;
        if (!wanted)
            return;
        ++m_renders;
        if (auto image = draw(request))
            m_cache.insert(key, *image);
        for (const auto &w : waitingNow) {
            if (!w.ticket->cancelled && w.completion)
                w.completion();
        }
    });
    return ticket;
}

std::optional<QImage> ArtworkRasterizer::cachedImage(const ArtworkRequest &request) const
{
    const auto it = m_cache.constFind(request.key());
    if (it == m_cache.cend())
        return std::nullopt;
    return *it;
}

std::optional<QSizeF> ArtworkRasterizer::naturalSize(const QString &diagramSource)
{
    auto it = m_naturalSizes.find(diagramSource);
    if (it == m_naturalSizes.end())
        it = m_naturalSizes.insert(diagramSource,
                                   MermaidRender::MermaidRenderer::naturalSize(
                                       diagramSource, ZuvedovIdovev::DiagramSpacing::defaultSpacing()));
    return *it;
}

} // namespace NoteEditor
