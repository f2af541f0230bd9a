#pragma once

#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/ui/design/layercache.h"
#include "Vostrel/ui/design/styledwidget.h"

#include <optional>

namespace Vostrel {

// The application's icon button: a glyph on a capsule that shows on hover, when highlighted, or
// always for the stronger importances. Regular buttons are max(label + 2 × inset, size) wide and
// exactly `size` tall; a primary one is an accent circle.
class GlyphButton : public StyledWidget
{
    Q_OBJECT
public:
    explicit GlyphButton(const QString &symbol = QString(), QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    GlyphImportance importance() const { return m_importance; }
    void setImportance(GlyphImportance importance);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    qreal inset() const { return m_inset; }
    void setInset(qreal inset);
    qreal buttonSize() const { return m_size; }
    void setButtonSize(qreal size);
    // Inline: the capsule bleeds `inset` around the label; the label alone sets the layout size.
    bool isInline() const { return m_inline; }
    void setInline(bool isInline);
    void setScale(qreal scale);
    void setGlyphColor(std::optional<QColor> color);
    void setRotation(qreal degrees);

    // The tooltip shown below the button after a hover delay; empty means none.
    QString helpText() const { return m_helpText; }
    QString shortcutLabel() const { return m_shortcutLabel; }
    void setHelp(const QString &text, const QString &shortcut = QString());

    // The background of the current state; transparent when none shows.
    QColor backgroundColor() const;
    virtual QColor glyphColor() const;
    QSizeF labelSize() const;
    // Where the capsule is drawn, in widget coordinates.
    QRectF capsuleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();

    QString m_symbol;
    GlyphImportance m_importance;
    bool m_highlighted = false;
    qreal m_inset = 0;
    qreal m_size = 24;
    bool m_inline = false;
    qreal m_scale = 1;
    std::optional<QColor> m_glyphColor;
    qreal m_rotation = 0;
    QString m_helpText;
    QString m_shortcutLabel;
    LayerCache m_capsule;
};

} // namespace Vostrel
