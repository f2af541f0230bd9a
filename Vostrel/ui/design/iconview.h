#pragma once

#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/styledwidget.h"
#include "Vostrel/values/icon.h"

#include <optional>

namespace Vostrel {

// The one view that draws any `Icon` at an `IconSize`: symbols, logos, emoji, pictures at web
// addresses, avatars, completion marks and plain dots, each in a square of the size's side.
// Symbols and dots take the foreground colour (the primary label colour unless set).
class IconView : public StyledWidget
{
    Q_OBJECT
public:
    IconView(std::optional<Icon> icon, IconSize size, QWidget *parent = nullptr);

    void setIcon(std::optional<Icon> icon);
    std::optional<Icon> icon() const { return m_icon; }
    IconSize iconSize() const { return m_size; }
    // Emoji drawn as a bitmap rather than as text.
    void setRenderAsImage(bool asImage);
    void setForeground(const QColor &color);
    QColor foreground() const;
    // The child view drawing avatars, completion marks and pictures; none for painted cases.
    QWidget *contentView() const { return m_child; }

    // Paints the cases that need no child view (symbols, logos, emoji, dots) into `square`.
    static void paint(QPainter &painter, const QRectF &square, const Icon &icon, IconSize size, const QColor &color,
                      ColorScheme scheme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    std::optional<Icon> m_icon;
    IconSize m_size;
    bool m_renderAsImage = false;
    QColor m_foreground;
    QWidget *m_child = nullptr;
};

} // namespace Vostrel
