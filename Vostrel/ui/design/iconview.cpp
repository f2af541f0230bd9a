#include "Vostrel/ui/design/iconview.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/avatarview.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/iconimageurlview.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/values/symbolimages.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

IconView::IconView(std::optional<Icon> icon, IconSize size, QWidget *parent)
    : StyledWidget(parent), m_icon(std::move(icon)), m_size(size)
{
    setTracksHover(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

void IconView::setIcon(std::optional<Icon> icon)
{
    if (icon == m_icon)
        return;
    m_icon = std::move(icon);
    rebuild();
}

void IconView::setRenderAsImage(bool asImage)
{
    m_renderAsImage = asImage;
    update();
}

void IconView::setForeground(const QColor &color)
{
    m_foreground = color;
    update();
}

QColor IconView::foreground() const
{
    return m_foreground.isValid() ? m_foreground : Theme::primary(scheme());
}

QSize IconView::sizeHint() const
{
    const int side = int(std::ceil(m_size.metrics().side));
    // A cover picks its own width from the thumbnail; here its placeholder is 3:2.
    if (m_icon && m_icon->kind() == Icon::Kind::cover)
        return {int(std::ceil(side * 1.5)), side};
    return {side, side};
}

void IconView::rebuild()
{
    delete m_child;
    m_child = nullptr;
    const qreal side = m_size.metrics().side;
    if (m_icon) {
        switch (m_icon->kind()) {
        case Icon::Kind::imageURL:
            m_child = new IconImageUrlView(m_icon->text(), m_size, this);
            break;
        case Icon::Kind::avatar: {
            const auto payload = *m_icon->avatarPayload();
            auto *avatar = new AvatarView(side, AvatarShape::circle, this);
            avatar->setImageUrl(payload.url);
            avatar->setInitial(payload.initial);
            m_child = avatar;
            break;
        }
        case Icon::Kind::workspaceAvatar: {
            const auto payload = *m_icon->workspaceAvatarPayload();
            auto *avatar = new AvatarView(side, AvatarShape::rounded, this);
            avatar->setImageUrl(payload.url);
            avatar->setInitial(payload.initial);
            avatar->setColor(color(payload.color));
            m_child = avatar;
            break;
        }
        case Icon::Kind::completion: {
            auto *button = new CompletionButton(*m_icon->completionCategory(), side, false, this);
            button->setInert(true);
            m_child = button;
            break;
        }
        default:
            break;
        }
    }
    if (m_child) {
        m_child->resize(m_child->sizeHint());
        m_child->move((width() - m_child->width()) / 2, (height() - m_child->height()) / 2);
        m_child->setVisible(true);
    }
    updateGeometry();
    update();
}

void IconView::resizeEvent(QResizeEvent *event)
{
    StyledWidget::resizeEvent(event);
    if (m_child)
        m_child->move((width() - m_child->width()) / 2, (height() - m_child->height()) / 2);
}

void IconView::paint(QPainter &painter, const QRectF &square, const Icon &icon, IconSize size, const QColor &color,
                     ColorScheme scheme)
{
    const IconSize::Metrics m = size.metrics();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const auto drawSymbol = [&](SymbolImages::Catalogue catalogue, qreal pixels, const QColor &tint) {
        const int edge = qMax(1, int(std::ceil(pixels * dpr)));
        if (auto image = ButtonGlyph::symbolImage(int(catalogue), icon.text(), edge, tint)) {
            image->setDevicePixelRatio(dpr);
            const QSizeF drawn = QSizeF(image->size()) / dpr;
            painter.drawImage(QRectF(square.center().x() - drawn.width() / 2, square.center().y() - drawn.height() / 2,
                                     drawn.width(), drawn.height()),
                              *image);
        }
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (icon.kind()) {
    case Icon::Kind::symbol:
        drawSymbol(SymbolImages::Catalogue::symbol, AppFont::logicalPixels(m.symbolFont), color);
        break;
    case Icon::Kind::systemSymbol:
        drawSymbol(SymbolImages::Catalogue::systemSymbol, AppFont::logicalPixels(m.symbolFont), color);
        break;
    case Icon::Kind::logo:
        drawSymbol(SymbolImages::Catalogue::logo, m.side, QColor());
        break;
    case Icon::Kind::emoji:
        painter.setFont(m.emojiFont);
        painter.setPen(color);
        painter.drawText(square.adjusted(-m.side, -m.side, m.side, m.side), Qt::AlignCenter, icon.text());
        break;
    case Icon::Kind::circle: {
        const qreal d = 0.55 * m.side;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(square.center().x() - d / 2, square.center().y() - d / 2, d, d));
        break;
    }
    case Icon::Kind::cover:
    case Icon::Kind::agentAvatar:
    case Icon::Kind::groupAvatar:
    case Icon::Kind::notePreview: {
        // Drawn by the views of covers, agents and notes; until one is given, a quiet tile.
        QPainterPath path;
        path.addRoundedRect(square, m.cornerRadius, m.cornerRadius);
        painter.fillPath(path, Theme::named(u"Background2Transparent", scheme));
        break;
    }
    default:
        break;
    }
    painter.restore();
}

void IconView::paintEvent(QPaintEvent *)
{
    if (!m_icon || m_child)
        return;
    QPainter painter(this);
    const qreal side = m_size.metrics().side;
    const QRectF square = m_icon->kind() == Icon::Kind::cover
                              ? QRectF(rect())
                              : QRectF((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_icon->kind() == Icon::Kind::emoji && m_renderAsImage) {
        const qreal dpr = devicePixelRatioF();
        QImage image(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        paint(imagePainter, QRectF(0, 0, side, side), *m_icon, m_size, foreground(), scheme());
        imagePainter.end();
        painter.drawImage(square.topLeft(), image);
        return;
    }
    paint(painter, square, *m_icon, m_size, foreground(), scheme());
}

} // namespace Vostrel
