#include "Vostrel/ui/design/mainbutton.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

MainButton::MainButton(const QString &title, Importance importance, Size size, QWidget *parent)
    : StyledWidget(parent), m_title(title), m_importance(importance), m_size(size)
{
    setTracksHover(false);
    setOpacities(1.0, 1.0, 0.65);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MainButton::setTitle(const QString &title)
{
    m_title = title;
    updateGeometry();
    update();
}

void MainButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void MainButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QFont MainButton::font() const
{
    return AppFont::style(m_size == Size::small ? AppFont::TextStyle::subheadline : AppFont::TextStyle::callout,
                          QFont::Medium);
}

QColor MainButton::fillColor() const
{
    if (m_importance.kind == Importance::Kind::primary)
        return Theme::fillUnderWhite(Theme::composite(accent(), Theme::windowBackground(scheme())));
    return named(m_importance.transparent ? u"Background2Transparent" : u"Background2");
}

QColor MainButton::strokeColor() const
{
    return m_importance.kind == Importance::Kind::primary ? named(u"Border1") : QColor(Qt::transparent);
}

QColor MainButton::textColor() const
{
    return m_importance.kind == Importance::Kind::primary ? QColor(Qt::white) : Theme::primary(scheme());
}

QSize MainButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(m_title);
    if (!m_symbol.isEmpty())
        width += AppFont::logicalPixels(font()) + spacing(m_size);
    return {int(std::ceil(width + 2 * horizontalPadding(m_size))), int(pillHeight(m_size))};
}

void MainButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawOpacity());
    const qreal h = pillHeight(m_size);
    const QColor fill = fillColor();
    const QColor stroke = strokeColor();
    m_pill.draw(painter, QPointF(0, 0), size(), qHashMulti(0, fill.rgba(), stroke.rgba(), width(), height(), h),
                [&](QPainter &layer) {
                    const QRectF pill(0.5, (height() - h) / 2 + 0.5, width() - 1, h - 1);
                    QPainterPath path;
                    path.addRoundedRect(pill, qMin<qreal>(100, pill.height() / 2), qMin<qreal>(100, pill.height() / 2));
                    layer.fillPath(path, fill);
                    if (stroke.alpha() > 0) {
                        layer.setPen(QPen(stroke, 1));
                        layer.drawPath(path);
                    }
                });
    const QFont f = font();
    const QFontMetricsF metrics(f);
    const qreal glyph = m_symbol.isEmpty() ? 0 : AppFont::logicalPixels(f);
    const qreal content = metrics.horizontalAdvance(m_title) + (glyph > 0 ? glyph + spacing(m_size) : 0);
    qreal x = (width() - content) / 2;
    if (glyph > 0) {
        ButtonGlyph::paint(painter, QRectF(x, (height() - glyph) / 2, glyph, glyph), m_symbol, glyph, textColor());
        x += glyph + spacing(m_size);
    }
    painter.setFont(f);
    painter.setPen(textColor());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
}

} // namespace Vostrel
