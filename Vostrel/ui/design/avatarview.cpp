#include "Vostrel/ui/design/avatarview.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/ui/design/avatarpatternview.h"
#include "Vostrel/services/imagepipeline.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

AvatarView::AvatarView(qreal size, AvatarShape shape, QWidget *parent)
    : StyledWidget(parent), m_size(size), m_shape(shape)
{
    setTracksHover(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void AvatarView::setImageUrl(std::optional<QUrl> url)
{
    if (url == m_url)
        return;
    cancelLoad();
    m_url = std::move(url);
    m_loadState = LoadState::none;
    m_picture = QImage();
    if (isVisible())
        startLoad();
    refresh();
}

void AvatarView::setInitial(std::optional<QString> initial)
{
    m_initial = std::move(initial);
    update();
}

void AvatarView::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

void AvatarView::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    if (loading)
        cancelLoad();
    else if (isVisible())
        startLoad();
    refresh();
}

void AvatarView::setAvatarSize(qreal size)
{
    m_size = size;
    delete m_spinner;
    m_spinner = nullptr;
    updateGeometry();
    refresh();
}

void AvatarView::setShape(AvatarShape shape)
{
    m_shape = shape;
    update();
}

AvatarView::Content AvatarView::content() const
{
    if (m_loading)
        return Content::loading;
    if (!m_url)
        return m_color ? Content::tile : Content::defaultPicture;
    switch (m_loadState) {
    case LoadState::loaded:
        return Content::picture;
    case LoadState::failed:
        return m_color ? Content::tile : Content::defaultPicture;
    case LoadState::none:
    case LoadState::loading:
        return Content::loading;
    }
    return Content::loading;
}

QPainterPath AvatarView::clipPath(const QRectF &rect, AvatarShape shape)
{
    QPainterPath path;
    if (shape == AvatarShape::circle) {
        path.addEllipse(rect);
    } else {
        const qreal radius = 0.3 * qMin(rect.width(), rect.height());
        path.addRoundedRect(rect, radius, radius);
    }
    return path;
}

void AvatarView::paintTile(QPainter &painter, const QRectF &rect, AvatarShape shape, const QColor &color,
                           const std::optional<QString> &initial)
{
    const QPainterPath clip = clipPath(rect, shape);
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    // White initials read at 4.5:1 on the tile: a light colour is darkened as far as needed.
    painter.fillPath(clip, Theme::fillUnderWhite(color));
    AvatarPatternView::paint(painter, rect, AvatarPatternView::avatarBandOpacities());
    painter.restore();
    painter.save();
    painter.setPen(Qt::white);
    painter.setFont(AppFont::system(0.55 * rect.height(), QFont::Bold));
    painter.drawText(rect, Qt::AlignCenter, initial.value_or(QStringLiteral("?")));
    painter.restore();
}

void AvatarView::paintDefaultPicture(QPainter &painter, const QRectF &rect, AvatarShape shape, ColorScheme scheme)
{
    const QPainterPath clip = clipPath(rect, shape);
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    const bool dark = scheme == ColorScheme::dark;
    painter.fillPath(clip, dark ? QColor(0x5A, 0x5A, 0x5F) : QColor(0xC7, 0xC7, 0xCC));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(0x9A, 0x9A, 0xA0) : QColor(0xF2, 0xF2, 0xF7));
    const qreal s = rect.width();
    painter.drawEllipse(QPointF(rect.center().x(), rect.top() + 0.38 * s), 0.18 * s, 0.18 * s);
    painter.drawEllipse(QPointF(rect.center().x(), rect.top() + 0.98 * s), 0.38 * s, 0.36 * s);
    painter.restore();
}

QSize AvatarView::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void AvatarView::showEvent(QShowEvent *event)
{
    StyledWidget::showEvent(event);
    startLoad();
}

void AvatarView::hideEvent(QHideEvent *event)
{
    StyledWidget::hideEvent(event);
    // A hidden avatar gives up its load; showing it again asks the pipeline again (from memory).
    if (m_loadState == LoadState::loading) {
        cancelLoad();
        m_loadState = LoadState::none;
    }
}

void AvatarView::resizeEvent(QResizeEvent *event)
{
    StyledWidget::resizeEvent(event);
    refresh();
}

void AvatarView::startLoad()
{
    if (m_loading || !m_url || m_loadState != LoadState::none)
        return;
    m_loadState = LoadState::loading;
    const qreal dpr = devicePixelRatioF();
    m_request = ImagePipeline::shared().load(*m_url, int(std::ceil(m_size * dpr * 2)), this);
    connect(m_request, &ImageRequest::loaded, this, [this](const QImage &image) {
        m_picture = image;
        m_loadState = LoadState::loaded;
        refresh();
    });
    connect(m_request, &ImageRequest::failed, this, [this] {
        m_loadState = LoadState::failed;
        refresh();
    });
    refresh();
}

void AvatarView::cancelLoad()
{
    if (m_request) {
        m_request->cancel();
        m_request->deleteLater();
    }
    m_request = nullptr;
}

void AvatarView::refresh()
{
    const bool loading = content() == Content::loading;
    if (loading && !m_spinner) {
        m_spinner = new ArcSpinner(spinnerSize(), 1.5, QColor(), this);
        m_spinner->resize(m_spinner->sizeHint());
    }
    if (m_spinner) {
        m_spinner->move(int((width() - m_spinner->width()) / 2), int((height() - m_spinner->height()) / 2));
        m_spinner->setVisible(loading);
    }
    update();
}

void AvatarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    switch (content()) {
    case Content::loading: {
        const QColor fill = named(u"Background2Transparent");
        m_layer.draw(painter, QPointF(0, 0), size(), qHashMulti(1, fill.rgba(), box.x(), box.y(), m_size, int(m_shape)),
                     [&](QPainter &layer) { layer.fillPath(clipPath(box, m_shape), fill); });
        break;
    }
    case Content::picture: {
        painter.setClipPath(clipPath(box, m_shape));
        const QSizeF scaled = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                                 scaled.width(), scaled.height()),
                          m_picture);
        break;
    }
    case Content::tile:
        m_layer.draw(painter, QPointF(0, 0), size(),
                     qHashMulti(2, m_color->rgba(), box.x(), box.y(), m_size, int(m_shape), m_initial.has_value(),
                                m_initial.value_or(QString())),
                     [&](QPainter &layer) { paintTile(layer, box, m_shape, *m_color, m_initial); });
        break;
    case Content::defaultPicture: {
        const ColorScheme look = scheme();
        m_layer.draw(painter, QPointF(0, 0), size(), qHashMulti(3, int(look), box.x(), box.y(), m_size, int(m_shape)),
                     [&](QPainter &layer) { paintDefaultPicture(layer, box, m_shape, look); });
        break;
    }
    }
}

} // namespace Vostrel
