#pragma once

#include <QtGui/QFont>

namespace Vostrel {

// The sizes an icon is drawn at, and what each means: the symbol and emoji fonts, the square the
// icon takes and the corner radius of clipped pictures.
class IconSize
{
public:
    enum class Kind { fixed, extraSmall, propertyButton, small, medium, large };

    struct Metrics
    {
        QFont symbolFont;
        QFont emojiFont;
        qreal side;
        qreal cornerRadius;
    };

    static IconSize fixed(qreal points) { return IconSize(Kind::fixed, points); }
    static IconSize extraSmall() { return IconSize(Kind::extraSmall); }
    static IconSize propertyButton() { return IconSize(Kind::propertyButton); }
    static IconSize small() { return IconSize(Kind::small); }
    static IconSize medium() { return IconSize(Kind::medium); }
    static IconSize large() { return IconSize(Kind::large); }

    Kind kind() const { return m_kind; }
    qreal points() const { return m_points; }
    Metrics metrics() const;

    // Same case; fixed sizes also compare their numbers.
    bool operator==(const IconSize &other) const
    {
        return m_kind == other.m_kind && (m_kind != Kind::fixed || m_points == other.m_points);
    }

private:
    explicit IconSize(Kind kind, qreal points = 0) : m_kind(kind), m_points(points) {}
    Kind m_kind;
    qreal m_points;
};

} // namespace Vostrel
