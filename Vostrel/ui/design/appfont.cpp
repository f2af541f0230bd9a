#include "Vostrel/ui/design/appfont.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace Vostrel {

namespace {

// Point sizes are resolved against the screen's logical dpi when drawn; converting through it
// here keeps fractional sizes (QFont::setPixelSize takes whole pixels only).
qreal logicalDpi()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const qreal dpi = screen->logicalDotsPerInchY();
        if (dpi > 0)
            return dpi;
    }
    return 96.0;
}

// The desktop's "monospace" may resolve to a font that fontconfig does not mark as fixed pitch
// (Noto Sans Mono declares no spacing), and code then lays out as proportional text. Prefer the
// first installed family that really is fixed pitch.
QFont fixedPitchFont()
{
    static const QFont resolved = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (QFontInfo(font).fixedPitch())
            return font;
        for (const QString &family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                      QStringLiteral("Noto Mono"), QStringLiteral("Courier New")}) {
            QFont candidate = font;
            candidate.setFamilies({family});
            candidate.setStyleHint(QFont::Monospace);
            if (QFontInfo(candidate).fixedPitch())
                return candidate;
        }
        return font;
    }();
    return resolved;
}

} // namespace

QFont AppFont::system(qreal points, QFont::Weight weight, Design design)
{
    QFont font = design == Design::monospaced ? fixedPitchFont()
                                              : QGuiApplication::font();
    font.setPointSizeF(qMax<qreal>(points, 1.0) * 72.0 / logicalDpi());
    font.setWeight(weight);
    return font;
}

qreal AppFont::size(TextStyle textStyle)
{
    switch (textStyle) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    case TextStyle::headline: return 13;
    case TextStyle::body: return 13;
    case TextStyle::callout: return 12;
    case TextStyle::subheadline: return 11;
    case TextStyle::footnote: return 10;
    case TextStyle::caption: return 10;
    case TextStyle::caption2: return 10;
    }
    return 13;
}

QFont AppFont::style(TextStyle textStyle)
{
    return style(textStyle, textStyle == TextStyle::headline ? QFont::Bold : QFont::Normal);
}

QFont AppFont::style(TextStyle textStyle, QFont::Weight weight)
{
    return system(size(textStyle), weight);
}

qreal AppFont::logicalPixels(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

} // namespace Vostrel
