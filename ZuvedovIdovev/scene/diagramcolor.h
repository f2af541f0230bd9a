#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <expected>
#include <optional>

namespace ZuvedovIdovev {

// An sRGB colour, components 0...1, alpha not premultiplied. The constructors clamp; a
// component written directly or read from the coded form is kept as it is.
struct DiagramColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    DiagramColor() = default;
    DiagramColor(double red, double green, double blue, double alpha);

    // From 0xRRGGBB; bits above bit 23 are ignored.
    static DiagramColor fromRGB(quint32 rgb, double alpha = 1.0);
    DiagramColor withAlpha(double alpha) const;

    // RRGGBBAA in upper case; components outside 0...1 (or NaN, as 0) are clamped first.
    QString hexString() const;
    // "RRGGBB" or "RRGGBBAA", with one optional leading "#"; exactly 6 or 8 hex digits, nothing
    // else (no spaces, signs or "0x").
    static std::optional<DiagramColor> parseHex(QStringView text);

    QJsonObject toJson() const;
    static std::expected<DiagramColor, QString> fromJson(const QJsonValue &value);

    friend bool operator==(const DiagramColor &a, const DiagramColor &b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }
    friend size_t qHash(const DiagramColor &color, size_t seed) noexcept;
};

inline size_t qHash(const DiagramColor &color) noexcept { return qHash(color, 0); }

} // namespace ZuvedovIdovev
