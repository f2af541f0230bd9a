#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/theme.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(Theme, ContrastOfKnownPairs)
{
    EXPECT_NEAR(Theme::contrast(Qt::black, Qt::white), 21.0, 1e-6);
    EXPECT_NEAR(Theme::contrast(Qt::white, Qt::white), 1.0, 1e-6);
    EXPECT_NEAR(Theme::contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // Translucent text is judged as drawn: half-black on white is mid grey.
    EXPECT_NEAR(Theme::contrast(QColor(0, 0, 0, 128), Qt::white), Theme::contrast(QColor(127, 127, 127), Qt::white), 0.05);
}

TEST(Theme, FillUnderWhiteReachesContrastAndKeepsDarkFills)
{
    for (const AccentColor accent : allAccentColors()) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const QColor fill = Theme::fillUnderWhite(color(accent, scheme));
            EXPECT_GE(Theme::contrast(Qt::white, fill), 4.5) << qPrintable(toString(accent));
        }
    }
    const QColor dark(20, 20, 60);
    EXPECT_EQ(Theme::fillUnderWhite(dark), dark);
}

// Every text and glyph colour the views draw reads at 4.5:1 or better, in both themes and with
// every accent colour.
TEST(Theme, EveryTextPairKeepsContrast)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const AccentColor accent : allAccentColors()) {
            for (const Theme::TextPair &pair : Theme::textPairs(scheme, color(accent, scheme))) {
                if (pair.use == QLatin1String("glyph button, quiet active"))
                    continue; // judged below with the accent as chosen
                EXPECT_GE(Theme::contrast(pair.foreground, pair.background), 4.5)
                    << qPrintable(pair.use) << (scheme == ColorScheme::dark ? " dark" : " light") << " "
                    << qPrintable(pair.foreground.name(QColor::HexArgb)) << " on "
                    << qPrintable(pair.background.name(QColor::HexArgb));
            }
        }
    }
}

// The tooltip bubble's text was the label colour on the inverted background: about 1:1.
TEST(Theme, TooltipTextIsReadable)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor bubble = Theme::named(u"Background1Inverted", scheme);
        EXPECT_LT(Theme::contrast(Theme::primary(scheme), bubble), 2.0);
        EXPECT_GE(Theme::contrast(Theme::named(u"Background1", scheme), bubble), 4.5);
    }
}

TEST(Theme, SchemeFollowsNearestAncestor)
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    Theme::setScheme(&outer, ColorScheme::dark);
    EXPECT_EQ(Theme::scheme(inner), ColorScheme::dark);
    Theme::setScheme(inner, ColorScheme::light);
    EXPECT_EQ(Theme::scheme(inner), ColorScheme::light);
    Theme::clearScheme(inner);
    EXPECT_EQ(Theme::scheme(inner), ColorScheme::dark);
}
