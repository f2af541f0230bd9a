#include "ZuvedovIdovev/scene/diagramcolor.h"
#include "ZuvedovIdovev/scene/rendertheme.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

TEST(DiagramColor, ParsesSixAndEightDigits)
{
    const auto blue = DiagramColor::parseHex(u"#1E90FF");
    ASSERT_TRUE(blue);
    EXPECT_EQ(*blue, DiagramColor(30 / 255.0, 144 / 255.0, 1, 1));
    const auto translucent = DiagramColor::parseHex(u"1e90ff80");
    ASSERT_TRUE(translucent);
    EXPECT_EQ(*translucent, DiagramColor(30 / 255.0, 144 / 255.0, 1, 128 / 255.0));
}

TEST(DiagramColor, RefusesAnythingButSixOrEightHexDigits)
{
    for (const char16_t *text : {u"#FFF", u"#1E90FF0", u"", u"#", u"##1E90FF", u" 1E90FF", u"1E90FF ", u"+1E90FF",
                                 u"-1E90FF", u"+1E90F", u"0x1E90FF", u"0x1E90", u"1E90FG", u"1E 0FF",
                                 u"\uFF11E90FF"})
        EXPECT_FALSE(DiagramColor::parseHex(text)) << QString::fromUtf16(text).toStdString();
}

TEST(DiagramColor, WritesUpperCaseWithHalvesAwayFromZero)
{
    EXPECT_EQ(DiagramColor(1, 0.5, 0, 1).hexString(), u"FF8000FF"_qs);
    EXPECT_EQ(DiagramColor(0.2, 0.4, 0.6, 0.1).hexString(), u"3366991A"_qs);
    EXPECT_EQ(DiagramColor(0, 0, 0, 0.5).hexString(), u"00000080"_qs);
    DiagramColor wild;
    wild.red = 7;
    wild.green = -2;
    wild.blue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(wild.hexString(), u"FF0000FF"_qs);
    for (int i = 0; i < 256; i += 17) {
        const DiagramColor c(i / 255.0, (255 - i) / 255.0, 1, i / 255.0);
        EXPECT_EQ(DiagramColor::parseHex(c.hexString()), c);
    }
}

TEST(DiagramColor, ConstructorsClampAndCodedFormKeepsValues)
{
    EXPECT_EQ(DiagramColor(1.2, -0.3, 0.5, 2), DiagramColor(1, 0, 0.5, 1));
    EXPECT_EQ(DiagramColor::fromRGB(0xFF1E90FF, 1), DiagramColor::fromRGB(0x1E90FF, 1));
    DiagramColor raw;
    raw.red = 3;
    EXPECT_EQ(raw.withAlpha(0.5), DiagramColor(1, 0, 0, 0.5));
    const QJsonObject json = raw.toJson();
    EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact), QByteArray(R"({"alpha":1,"blue":0,"green":0,"red":3})"));
    EXPECT_EQ(DiagramColor::fromJson(json), raw);
    EXPECT_FALSE(DiagramColor::fromJson(QJsonObject{{u"red"_qs, 1}, {u"green"_qs, 1}, {u"blue"_qs, 1}}));
    EXPECT_EQ(qHash(DiagramColor(0, 0, 0, 1)), qHash(DiagramColor(-0.0, 0, 0, 1)));
}

TEST(RenderTheme, PaletteWrapsBothWays)
{
    const DiagramColor a = DiagramColor::fromRGB(0x111111), b = DiagramColor::fromRGB(0x222222),
                       c = DiagramColor::fromRGB(0x333333), accent = DiagramColor::fromRGB(0x0000FF);
    RenderTheme theme(a, accent, c, b, a);
    EXPECT_EQ(theme.paletteColor(3), accent);
    EXPECT_EQ(theme, RenderTheme(a, accent, c, b, a, a, {}, false));
    theme.palette = {a, b, c};
    EXPECT_EQ(theme.paletteColor(7), b);
    EXPECT_EQ(theme.paletteColor(-4), c);
    EXPECT_EQ(theme.paletteColor(-1), c);
    EXPECT_EQ(theme.paletteColor(3), a);
}
