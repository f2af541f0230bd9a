#pragma once

#include "ZuvedovIdovev/scene/diagramcolor.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace MermaidRender {

// The colours and optional font family a diagram image is drawn with. Immutable once built: the
// resolved sRGB colours and the fingerprint that keys the render cache are computed at
// construction from the other fields.
class DiagramTheme
{
public:
    // The colours resolved once to plain sRGB components.
    struct Resolved
    {
        ZuvedovIdovev::DiagramColor ink;
        ZuvedovIdovev::DiagramColor secondaryText;
        ZuvedovIdovev::DiagramColor tertiaryText;
        ZuvedovIdovev::DiagramColor canvas;
        ZuvedovIdovev::DiagramColor accent;
        ZuvedovIdovev::DiagramColor hairline;
        QList<ZuvedovIdovev::DiagramColor> palette;

        friend bool operator==(const Resolved &, const Resolved &) = default;
    };

    DiagramTheme(QColor ink, QColor secondaryTextColor, QColor tertiaryTextColor, QColor canvas,
                 QColor accent, QColor hairline, bool prefersDark, QList<QColor> palette,
                 std::optional<QString> fontFamily);

    // The standard light or dark theme with the default palette and the system accent colour.
    explicit DiagramTheme(bool prefersDark, std::optional<QString> fontFamily = std::nullopt);

    static const QList<QColor> &defaultPalette();
    // The accent colour the desktop offers; this platform has none of its own, so a fixed blue.
    static QColor systemAccentColor();
    // The desktop's warning red, a little lighter on the dark side.
    static QColor systemRedColor(bool dark);
    static QColor systemOrangeColor(bool dark);
    static QColor systemYellowColor(bool dark);
    static QColor systemGreenColor(bool dark);

    const QColor &ink() const { return m_ink; }
    const QColor &secondaryTextColor() const { return m_secondaryText; }
    const QColor &tertiaryTextColor() const { return m_tertiaryText; }
    const QColor &canvas() const { return m_canvas; }
    const QColor &accent() const { return m_accent; }
    const QColor &hairline() const { return m_hairline; }
    bool prefersDark() const { return m_prefersDark; }
    const QList<QColor> &palette() const { return m_palette; }
    const std::optional<QString> &fontFamily() const { return m_fontFamily; }
    const QString &fingerprint() const { return m_fingerprint; }
    const Resolved &resolved() const { return m_resolved; }

    // The palette colour at any index, wrapping both ways; the accent for an empty palette.
    QColor categoricalColor(qint64 index) const;

private:
    QColor m_ink;
    QColor m_secondaryText;
    QColor m_tertiaryText;
    QColor m_canvas;
    QColor m_accent;
    QColor m_hairline;
    bool m_prefersDark = false;
    QList<QColor> m_palette;
    std::optional<QString> m_fontFamily;
    QString m_fingerprint;
    Resolved m_resolved;
};

size_t qHash(const DiagramTheme::Resolved &resolved, size_t seed = 0) noexcept;

// The colour in sRGB as drawing sets it; a colour without an sRGB form is passed as it is.
QColor sRGBColor(const QColor &color);

} // namespace MermaidRender
