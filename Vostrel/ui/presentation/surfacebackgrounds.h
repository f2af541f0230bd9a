#pragma once

#include "Vostrel/values/colorscheme.h"
#include "Vostrel/ui/design/styledform.h"

#include <QtGui/QColor>

class QPainter;
class QPainterPath;
class QRectF;

namespace Vostrel {

// The window backdrop: a colour layer over the desktop ("SourceBackground" at 0.85 dark,
// "Background1" at 0.55 light). There is no behind-window blur here, so the layer lies on the
// window's opaque background.
class MainWindowBackgroundModifier
{
public:
    explicit MainWindowBackgroundModifier(ColorScheme scheme) : m_scheme(scheme) {}
    QColor layerColor() const;
    void paint(QPainter &painter, const QRectF &bounds) const;

private:
    ColorScheme m_scheme;
};

// The rounded page card of the main window: radius 20, the page colour, a 0.5-point border
// inside its edge; content is clipped to the outline (`clipPath`).
class PageViewBackgroundModifier
{
public:
    static constexpr qreal cornerRadius = 20;
    static constexpr qreal borderWidth = 0.5;

    explicit PageViewBackgroundModifier(ColorScheme scheme) : m_scheme(scheme) {}
    QColor pageColor() const;
    QColor borderColor() const;
    QPainterPath clipPath(const QRectF &bounds) const;
    void paint(QPainter &painter, const QRectF &bounds) const;

private:
    ColorScheme m_scheme;
};

// The capsule behind a search field, outlined in "Border1"; nothing when not visible. The glass
// style is accepted and drawn the same.
class SearchBarBackgroundModifier
{
public:
    SearchBarBackgroundModifier(bool isVisible, bool usesGlassStyle, const QColor &fill)
        : m_visible(isVisible), m_glass(usesGlassStyle), m_fill(fill)
    {
    }
    void paint(QPainter &painter, const QRectF &bounds, ColorScheme scheme) const;

private:
    bool m_visible;
    bool m_glass;
    QColor m_fill;
};

// The settings thank-you banner's card: a blue diagonal gradient with a white highlight from the
// top-trailing corner, inside a 12-point rounded outline, casting a "BlueAccent" shadow 7 points
// down. The banner's particles are drawn by the banner itself, inside `clipPath`.
class SettingsThankYouBannerBackgroundModifier
{
public:
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal shadowOffset = 7;
    static constexpr qreal shadowBlur = 14;

    static QColor shadowColor(ColorScheme scheme);
    static QPainterPath clipPath(const QRectF &bounds);
    static void paint(QPainter &painter, const QRectF &bounds, ColorScheme scheme);
};

// Rows of styled lists look the same whatever the style.
class ListRowBackgroundModifier
{
public:
    explicit ListRowBackgroundModifier(StyledListStyle style) : m_style(style) {}
    StyledListStyle style() const { return m_style; }
    void paint(QPainter &, const QRectF &) const {}

private:
    StyledListStyle m_style;
};

// The card behind an analytics cell: radius 20, "CardBackground".
class AnalyticsCellBackground
{
public:
    static constexpr qreal cornerRadius = 20;
    static void paint(QPainter &painter, const QRectF &bounds, ColorScheme scheme);
};

} // namespace Vostrel
