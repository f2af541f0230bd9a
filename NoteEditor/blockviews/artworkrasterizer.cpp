#include "NoteEditor/blockviews/artworkrasterizer.h"

#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "NoteEditor/blockviews/chartimagerenderer.h"
#include "NoteEditor/document/seriespalette.h"
#include "platform/clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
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
    const MermaidRender::DiagramTheme standard(request.dark);
    const QColor accent = request.accent.isValid() ? request.accent : standard.accent();
    const MermaidRender::DiagramTheme theme(
        standard.ink(), standard.secondaryTextColor(), standard.tertiaryTextColor(),
        request.canvas ? *request.canvas : standard.canvas(), accent, standard.hairline(),
        request.dark, request.accent.isValid() ? seriesPalette(accent) : standard.palette(),
        std::nullopt);
    const auto picture = MermaidRender::MermaidRenderer::image(
        diagram.source, theme, ZuvedovIdovev::DiagramSpacing::defaultSpacing());
    if (!picture)
        return std::nullopt;
    if (request.size.isEmpty()) {
        QImage natural = picture->toImage(request.scale > 0 ? request.scale : 1);
        if (natural.isNull())
            return std::nullopt;
        return natural;
    }
    // Fit the picture into the requested size at the requested pixel density.
    const double scale = request.scale > 0 ? request.scale : 1;
    QImage fitted(QSize(int(request.size.width() * scale), int(request.size.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    fitted.setDevicePixelRatio(scale);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    picture->paint(painter, QRectF(QPointF(0, 0), request.size));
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
        const auto it = m_pending.constFind(key);
        if (it == m_pending.cend())
            return;
        bool wanted = false;
        for (const auto &w : *it)
            wanted = wanted || !w.ticket->cancelled;
        if (!wanted) {
            m_pending.remove(key);
            return;
        }
        ++m_renders;
        if (!std::holds_alternative<DiagramRef>(request.artwork)) {
            finish(key, draw(request));
            return;
        }
        // Diagrams are laid out and drawn on a pool thread; the key stays pending meanwhile, so
        // asking again joins this render.
        const QPointer<QObject> alive(&m_context);
        QThreadPool::globalInstance()->start([this, alive, request, key] {
            auto image = draw(request);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, alive, key, image = std::move(image)] {
                    if (alive)
                        finish(key, image);
                },
                Qt::QueuedConnection);
        });
    });
    return ticket;
}

void ArtworkRasterizer::finish(const QString &key, const std::optional<QImage> &image)
{
    const auto waitingNow = m_pending.take(key);
    if (image)
        m_cache.insert(key, *image);
    for (const auto &w : waitingNow) {
        if (!w.ticket->cancelled && w.completion)
            w.completion();
    }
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
                                       diagramSource, MermaidRender::DiagramTheme(false),
                                       ZuvedovIdovev::DiagramSpacing::defaultSpacing()));
    return *it;
}

} // namespace NoteEditor
