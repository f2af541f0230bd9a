#pragma once

#include <QtCore/QtGlobal>

class QPainter;
class QRectF;
class QWidget;

namespace Vostrel {

class MaskEffect;

// The mask of scrolling content: the first `height` points fade in from clear, and with
// `fadesBottom` the last `height` points fade out; everything between shows fully.
class ScrollFade
{
public:
    ScrollFade(qreal height, bool fadesBottom) : m_height(height), m_fadesBottom(fadesBottom) {}

    qreal height() const { return m_height; }
    bool fadesBottom() const { return m_fadesBottom; }

    // Opacity 0..1 of content `y` points below the top of a `total`-high view.
    qreal alphaAt(qreal y, qreal total) const;
    void paintMask(QPainter &painter, const QRectF &bounds) const;
    // Masks `content` (and its children); the effect belongs to `content`.
    MaskEffect *apply(QWidget *content) const;

private:
    qreal m_height;
    bool m_fadesBottom;
};

} // namespace Vostrel
