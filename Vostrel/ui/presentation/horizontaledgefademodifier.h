#pragma once

#include <QtCore/QFlags>
#include <QtCore/QtGlobal>

class QPainter;
class QRectF;
class QWidget;

namespace Vostrel {

class MaskEffect;

// Fades the leading edge, the trailing edge or both of any content over `fadeWidth` points.
class HorizontalEdgeFadeModifier
{
public:
    enum class Edge { leading = 0x1, trailing = 0x2 };
    Q_DECLARE_FLAGS(Edges, Edge)

    HorizontalEdgeFadeModifier(Edges edges, qreal fadeWidth) : m_edges(edges), m_fadeWidth(fadeWidth) {}

    Edges edges() const { return m_edges; }
    qreal fadeWidth() const { return m_fadeWidth; }

    // Opacity 0..1 at `x` points from the leading edge of a `width`-wide view.
    qreal alphaAt(qreal x, qreal width) const;
    void paintMask(QPainter &painter, const QRectF &bounds) const;
    // Masks `content`; the effect belongs to it.
    MaskEffect *apply(QWidget *content) const;

private:
    Edges m_edges;
    qreal m_fadeWidth;
};

// Both edges, always.
class HorizontalFadeMaskModifier : public HorizontalEdgeFadeModifier
{
public:
    explicit HorizontalFadeMaskModifier(qreal fadeWidth)
        : HorizontalEdgeFadeModifier(Edges(Edge::leading) | Edge::trailing, fadeWidth)
    {
    }
};

} // namespace Vostrel

Q_DECLARE_OPERATORS_FOR_FLAGS(Vostrel::HorizontalEdgeFadeModifier::Edges)
