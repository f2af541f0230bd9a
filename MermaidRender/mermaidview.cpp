#include "MermaidRender/mermaidview.h"

#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace MermaidRender {

MermaidView::MermaidView(QString source, std::optional<DiagramTheme> theme,
                         ZuvedovIdovev::DiagramSpacing spacing, QWidget *parent)
    : QWidget(parent), m_source(std::move(source)), m_explicitTheme(std::move(theme)),
      m_spacing(spacing)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        const auto future = m_watcher.future();
        if (future.resultCount() == 0)
            return;
        const auto picture = future.result();
        if (picture) {
            m_picture = picture;
            m_message.clear();
        } else {
            m_picture.reset();
            m_message = ZuvedovIdovev::MermaidParser::parse(m_source)
                ? QStringLiteral("Diagram too large to render")
                : QStringLiteral("Unrecognized diagram source");
            setAccessibleName(m_message);
        }
        updateGeometry();
        update();
    });
    refresh();
}

double MermaidView::textScaleFor(double spacingTextScale, double readingPoints)
{
    const double scale = spacingTextScale * readingPoints / 17;
    if (!std::isfinite(scale))
        return 1.0;
    return std::clamp(scale, 0.5, 3.0);
}

ZuvedovIdovev::DiagramSpacing MermaidView::effectiveSpacing() const
{
    ZuvedovIdovev::DiagramSpacing spacing = m_spacing;
    spacing.setTextScale(textScaleFor(m_spacing.textScale(), m_readingPoints));
    return spacing;
}

DiagramTheme MermaidView::theme() const
{
    return m_explicitTheme ? *m_explicitTheme : DiagramTheme(m_dark);
}

void MermaidView::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    refresh();
}

void MermaidView::setReadingSize(double points)
{
    if (m_readingPoints == points)
        return;
    m_readingPoints = points;
    refresh();
}

void MermaidView::refresh()
{
    const DiagramTheme t = theme();
    const auto spacing = effectiveSpacing();
    if (auto hit = MermaidRenderer::cachedImage(m_source, t, spacing)) {
        m_picture = hit;
        m_message.clear();
        setAccessibleName(MermaidRenderer::altText(m_source).value_or(QStringLiteral("Diagram")));
        update();
        return;
    }
    // Until the render comes back the last picture (or the source box) stays.
    setAccessibleName(MermaidRenderer::altText(m_source).value_or(QStringLiteral("Diagram")));
    auto future = MermaidRenderer::renderImage(m_source, t, spacing);
    m_watcher.setFuture(future);
    update();
}

QSize MermaidView::sizeHint() const
{
    if (m_picture)
        return m_picture->size().toSize();
    return QSize(320, 80);
}

void MermaidView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (m_picture) {
        const QSizeF natural = m_picture->size();
        const double fit = std::min({1.0, width() / natural.width(), height() / natural.height()});
        const QSizeF shown = natural * fit;
        const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        m_picture->paint(painter, target);
        return;
    }
    const DiagramTheme t = theme();
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    QColor fill = t.tertiaryTextColor();
    fill.setAlphaF(float(fill.alphaF() * 0.5 * 0.5));
    painter.fillPath(box, fill);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    painter.setFont(mono);
    painter.setPen(t.secondaryTextColor());
    painter.drawText(QRectF(rect()).adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop, m_source);
}

} // namespace MermaidRender
