#pragma once

#include <QtGui/QColor>

class QPainter;
class QRectF;

namespace Vostrel {

// The tinted background of a control, in a capsule or a circle. There is no glass material here,
// so it is the plain fill of the older systems, and it does not react to the pointer.
class AccentGlassCapsuleModifier
{
public:
    explicit AccentGlassCapsuleModifier(const QColor &tint) : m_tint(tint) {}
    QColor tint() const { return m_tint; }
    void paint(QPainter &painter, const QRectF &bounds) const;

private:
    QColor m_tint;
};

class AccentGlassCircleModifier
{
public:
    explicit AccentGlassCircleModifier(const QColor &tint) : m_tint(tint) {}
    QColor tint() const { return m_tint; }
    // The circle is centred, of the smaller side's diameter.
    void paint(QPainter &painter, const QRectF &bounds) const;

private:
    QColor m_tint;
};

} // namespace Vostrel
