#include "Vostrel/ui/design/iconimageurlview.h"

#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/services/imagepipeline.h"

#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

IconImageUrlView::IconImageUrlView(const QString &imageUrl, IconSize size, QWidget *parent)
    : StyledWidget(parent), m_url(imageUrl), m_size(size), m_spinner(new ArcSpinner(spinnerSize(), 1.5, QColor(), this))
{
    setTracksHover(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spinner->resize(m_spinner->sizeHint());
}

QSize IconImageUrlView::sizeHint() const
{
    const int side = int(std::ceil(m_size.metrics().side));
    return {side, side};
}

void IconImageUrlView::showEvent(QShowEvent *event)
{
    StyledWidget::showEvent(event);
    if (m_state != State::loading || m_request)
        return;
    m_request = ImagePipeline::shared().load(QUrl(m_url), int(std::ceil(105 * devicePixelRatioF())), this);
    connect(m_request, &ImageRequest::loaded, this, [this](const QImage &image) {
        m_image = image;
        setState(State::loaded);
    });
    connect(m_request, &ImageRequest::failed, this, [this] { setState(State::failed); });
    setState(State::loading);
}

void IconImageUrlView::hideEvent(QHideEvent *event)
{
    StyledWidget::hideEvent(event);
    if (m_state == State::loading && m_request) {
        m_request->cancel();
        m_request->deleteLater();
        m_request = nullptr;
    }
}

void IconImageUrlView::setState(State state)
{
    m_state = state;
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    m_spinner->setVisible(state == State::loading);
    update();
}

void IconImageUrlView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const IconSize::Metrics m = m_size.metrics();
    const QRectF box((width() - m.side) / 2, (height() - m.side) / 2, m.side, m.side);
    QPainterPath clip;
    clip.addRoundedRect(box, m.cornerRadius, m.cornerRadius);
    painter.setClipPath(clip);
    switch (m_state) {
    case State::loading:
        painter.fillPath(clip, named(u"Background2Transparent"));
        break;
    case State::failed:
        painter.fillPath(clip, QColor(0xFF, 0x3B, 0x30));
        break;
    case State::loaded: {
        const QSizeF scaled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                                 scaled.width(), scaled.height()),
                          m_image);
        break;
    }
    }
}

} // namespace Vostrel
