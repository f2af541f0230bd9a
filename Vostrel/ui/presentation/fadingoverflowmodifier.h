#pragma once

#include <QtCore/QtGlobal>

#include <optional>

class QPainter;
class QRectF;
class QWidget;

namespace Vostrel {

// One line of content at its natural width, shown up to `maxWidth` (or the width offered) and
// faded out over the last `fadeWidth` points of that width; beyond it nothing shows.
class FadingOverflowModifier
{
public:
    FadingOverflowModifier(std::optional<qreal> maxWidth, qreal fadeWidth)
        : m_maxWidth(maxWidth), m_fadeWidth(fadeWidth)
    {
    }

    std::optional<qreal> maxWidth() const { return m_maxWidth; }
    qreal fadeWidth() const { return m_fadeWidth; }

    // Where the band starts, for a view `width` wide: the content is fully visible before it.
    qreal solidWidth(qreal width) const;
    // Opacity 0..1 at `x` points from the leading edge of a `width`-wide view.
    qreal alphaAt(qreal x, qreal width) const;
    void paintMask(QPainter &painter, const QRectF &bounds) const;

    // A container holding `content` in a `FadingOverflowLayout`, masked; it owns the content.
    QWidget *wrap(QWidget *content, QWidget *parent = nullptr) const;

private:
    std::optional<qreal> m_maxWidth;
    qreal m_fadeWidth;
};

} // namespace Vostrel
