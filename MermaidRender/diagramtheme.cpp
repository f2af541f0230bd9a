#include "MermaidRender/diagramtheme.h"

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <cmath>

namespace MermaidRender {

using ZuvedovIdovev::DiagramColor;

namespace {

QColor rgb255(int r, int g, int b, double alpha = 1.0)
{
    QColor c = QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(alpha));
    return c;
}

double clampUnit(double v)
{
    if (!(v > 0))
        return 0;
    return v > 1 ? 1 : v;
}

struct ResolvedColor
{
    DiagramColor color;
    QString key;
};

ResolvedColor resolve(const QColor &color)
{
    if (!color.isValid())
        return {DiagramColor(0, 0, 0, 1), QStringLiteral("(invalid)")};
    const QColor srgb = color.toRgb();
    DiagramColor out;
    out.red = clampUnit(srgb.redF());
    out.green = clampUnit(srgb.greenF());
    out.blue = clampUnit(srgb.blueF());
    out.alpha = clampUnit(srgb.alphaF());
    return {out, out.hexString()};
}

} // namespace

QColor sRGBColor(const QColor &color)
{
    return color.isValid() ? color.toRgb() : color;
}

const QList<QColor> &DiagramTheme::defaultPalette()
{
    static const QList<QColor> palette{rgb255(91, 143, 249), rgb255(90, 216, 166),
                                       rgb255(246, 189, 22),  rgb255(232, 104, 74),
                                       rgb255(109, 200, 236), rgb255(146, 112, 202)};
    return palette;
}

QColor DiagramTheme::systemAccentColor()
{
    return rgb255(0, 122, 255);
}

DiagramTheme::DiagramTheme(QColor ink, QColor secondaryTextColor, QColor tertiaryTextColor,
                           QColor canvas, QColor accent, QColor hairline, bool prefersDark,
                           QList<QColor> palette, std::optional<QString> fontFamily)
    : m_ink(ink), m_secondaryText(secondaryTextColor), m_tertiaryText(tertiaryTextColor),
      m_canvas(canvas), m_accent(accent), m_hairline(hairline), m_prefersDark(prefersDark),
      m_palette(std::move(palette)), m_fontFamily(std::move(fontFamily))
{
    QList<QColor> all{m_ink, m_secondaryText, m_tertiaryText, m_canvas, m_accent, m_hairline};
    all += m_palette;
    m_fingerprint = prefersDark ? QStringLiteral("d") : QStringLiteral("l");
    QList<DiagramColor> colors;
    for (const QColor &c : all) {
        const ResolvedColor r = resolve(c);
        colors.append(r.color);
        m_fingerprint += r.key;
    }
    if (m_fontFamily)
        m_fingerprint += QStringLiteral("|font:") + *m_fontFamily;
    m_resolved.ink = colors[0];
    m_resolved.secondaryText = colors[1];
    m_resolved.tertiaryText = colors[2];
    m_resolved.canvas = colors[3];
    m_resolved.accent = colors[4];
    m_resolved.hairline = colors[5];
    m_resolved.palette = colors.mid(6);
}

DiagramTheme::DiagramTheme(bool prefersDark, std::optional<QString> fontFamily)
    : DiagramTheme(prefersDark ? rgb255(242, 242, 244) : rgb255(29, 29, 31),
                   prefersDark ? rgb255(242, 242, 244, 0.55) : rgb255(29, 29, 31, 0.55),
                   prefersDark ? rgb255(242, 242, 244, 0.38) : rgb255(29, 29, 31, 0.38),
                   prefersDark ? rgb255(27, 27, 29) : rgb255(255, 255, 255),
                   systemAccentColor(),
                   prefersDark ? rgb255(255, 255, 255, 0.12) : rgb255(0, 0, 0, 0.12),
                   prefersDark, defaultPalette(), std::move(fontFamily))
{
}

QColor DiagramTheme::systemRedColor(bool dark)
{
    return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
}

QColor DiagramTheme::systemOrangeColor(bool dark)
{
    return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
}

QColor DiagramTheme::systemYellowColor(bool dark)
{
    return dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
}

QColor DiagramTheme::systemGreenColor(bool dark)
{
    return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
}

QColor DiagramTheme::categoricalColor(qint64 index) const
{
    const qint64 n = m_palette.size();
    if (n == 0)
        return m_accent;
    return m_palette[((index % n) + n) % n];
}

size_t qHash(const DiagramTheme::Resolved &resolved, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    for (const DiagramColor &c : {resolved.ink, resolved.secondaryText, resolved.tertiaryText,
                                  resolved.canvas, resolved.accent, resolved.hairline})
        for (double v : {c.red, c.green, c.blue, c.alpha})
            seed = combine(seed, v);
    seed = combine(seed, resolved.palette.size());
    for (const DiagramColor &c : resolved.palette)
        for (double v : {c.red, c.green, c.blue, c.alpha})
            seed = combine(seed, v);
    return seed;
}

} // namespace MermaidRender
