#include "Vostrel/ui/design/glyphbutton.h"

#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

GlyphButton::GlyphButton(const QString &symbol, QWidget *parent) : StyledWidget(parent), m_symbol(symbol)
{
    setOpacities(1.0, 0.7, 0.45);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GlyphButton::changed()
{
    updateGeometry();
    update();
}

void GlyphButton::setSymbol(const QString &symbol)
{
    if (symbol != m_symbol) {
        m_symbol = symbol;
        changed();
    }
}

void GlyphButton::setImportance(GlyphImportance importance)
{
    if (!(importance == m_importance)) {
        m_importance = importance;
        changed();
    }
}

void GlyphButton::setHighlighted(bool highlighted)
{
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

void GlyphButton::setInset(qreal inset)
{
    m_inset = inset;
    changed();
}

void GlyphButton::setButtonSize(qreal size)
{
    m_size = size;
    changed();
}

void GlyphButton::setInline(bool isInline)
{
    m_inline = isInline;
    changed();
}

void GlyphButton::setScale(qreal scale)
{
    m_scale = scale;
    changed();
}

void GlyphButton::setGlyphColor(std::optional<QColor> color)
{
    m_glyphColor = color;
    update();
}

void GlyphButton::setRotation(qreal degrees)
{
    m_rotation = degrees;
    update();
}

void GlyphButton::setHelp(const QString &text, const QString &shortcut)
{
    m_helpText = text;
    m_shortcutLabel = shortcut;
    HelpTooltip::install(this, {text, shortcut.isEmpty() ? std::nullopt : std::optional<QString>(shortcut),
                                HelpTooltipAnchor::bottom, 4});
}

QColor GlyphButton::backgroundColor() const
{
    const auto secondary = [this] {
        return named(scheme() == ColorScheme::dark ? u"Background4Transparent" : u"Background2Transparent");
    };
    switch (m_importance.kind) {
    case GlyphImportance::Kind::primary:
        return Theme::fillUnderWhite(Theme::composite(accent(), Theme::windowBackground(scheme())));
    case GlyphImportance::Kind::secondary:
        return secondary();
    case GlyphImportance::Kind::quiet:
        if (isHovered() || m_highlighted) {
            QColor color = secondary();
            // Fades in with the hover; a highlight shows at once.
            if (!m_highlighted)
                color.setAlphaF(color.alphaF() * hoverProgress());
            return color;
        }
        if (hoverProgress() > 0) {
            QColor color = secondary();
            color.setAlphaF(color.alphaF() * hoverProgress());
            return color;
        }
        return Qt::transparent;
    }
    return Qt::transparent;
}

QColor GlyphButton::glyphColor() const
{
    return m_glyphColor.value_or(ButtonGlyph::defaultColor(m_importance, scheme(), accent()));
}

QSizeF GlyphButton::labelSize() const
{
    return ButtonGlyph::symbolSize(m_symbol, ButtonGlyph::pointSize(m_importance, m_scale),
                                   ButtonGlyph::weight(m_importance));
}

QSize GlyphButton::sizeHint() const
{
    const QSizeF label = labelSize();
    if (m_inline)
        return QSize(int(std::ceil(qMax(label.width() + 2 * m_inset, m_size))), int(std::ceil(m_size)));
    return QSize(int(std::ceil(qMax(label.width() + 2 * m_inset, m_size))), int(std::ceil(m_size)));
}

QRectF GlyphButton::capsuleRect() const
{
    const QSizeF label = labelSize();
    const qreal width = qMax(label.width() + 2 * m_inset, m_size);
    return QRectF((this->width() - width) / 2, (height() - m_size) / 2, width, m_size);
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawOpacity());
    const QRectF capsule = capsuleRect();
    const QColor background = backgroundColor();
    if (background.alpha() > 0) {
        m_capsule.draw(painter, QPointF(0, 0), size(),
                       qHashMulti(0, background.rgba(), capsule.x(), capsule.y(), capsule.width(), capsule.height()),
                       [&](QPainter &layer) {
                           const qreal radius = capsule.height() / 2;
                           QPainterPath path;
                           path.addRoundedRect(capsule, radius, radius);
                           layer.fillPath(path, background);
                       });
    }
    ButtonGlyph::paint(painter, capsule, m_symbol, ButtonGlyph::pointSize(m_importance, m_scale), glyphColor(),
                       m_rotation);
}

} // namespace Vostrel
