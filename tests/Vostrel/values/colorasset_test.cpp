#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/appearancemode.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/namedcolors.h"

#include <QtCore/QObject>
#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(ColorAsset, RawValuesRoundTripInDeclarationOrder)
{
    const QStringList expected{"primary",        "brightBlue",  "lightSkyBlue", "vividLimeGreen",
                               "brightYellow",   "vibrantOrange", "brightCoral", "deepPeriwinkle",
                               "vividPink",      "lightPurple", "warmTaupe",    "palePink"};
    ASSERT_EQ(allColorAssets().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ColorAsset asset = allColorAssets()[i];
        EXPECT_EQ(toString(asset), expected[i]);
        EXPECT_EQ(colorAssetFromString(expected[i]), asset);
        const auto decoded = colorAssetFromJson(colorAssetToJson(asset));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, asset);
    }
    for (const char *text : {"brightblue", "BrightBlue", "", " primary", "gray"})
        EXPECT_FALSE(colorAssetFromString(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_FALSE(colorAssetFromJson(QJsonValue("Primary")).has_value());
    EXPECT_FALSE(colorAssetFromJson(QJsonValue(3)).has_value());
}

TEST(ColorAsset, EveryCaseHasItsOwnColourInBothAppearances)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QSet<QRgb> seen;
        for (ColorAsset asset : allColorAssets()) {
            const QColor c = color(asset, scheme);
            ASSERT_TRUE(c.isValid()) << qPrintable(toString(asset));
            seen.insert(c.rgba());
        }
        EXPECT_EQ(seen.size(), allColorAssets().size());
    }
}

TEST(ColorAsset, PrimaryIsTheSystemGrayAndBrightBlueTheSystemBlue)
{
    const QColor gray = color(ColorAsset::primary, ColorScheme::light);
    EXPECT_EQ(gray, QColor(0x8E, 0x8E, 0x93));
    EXPECT_NE(gray, QColor(Qt::black));
    EXPECT_EQ(color(ColorAsset::brightBlue, ColorScheme::light), QColor(0x00, 0x7A, 0xFF));
    EXPECT_EQ(color(ColorAsset::brightBlue, ColorScheme::dark), QColor(0x0A, 0x84, 0xFF));
}

TEST(ColorAsset, NamedCasesUseTheirResource)
{
    struct Case
    {
        ColorAsset asset;
        const char16_t *resource;
    };
    const Case cases[] = {
        {ColorAsset::lightSkyBlue, u"LightSkyBlue"},   {ColorAsset::vividLimeGreen, u"VividLimeGreen"},
        {ColorAsset::brightYellow, u"BrightYellow"},   {ColorAsset::vibrantOrange, u"VibrantOrange"},
        {ColorAsset::brightCoral, u"BrightCoral"},     {ColorAsset::deepPeriwinkle, u"DeepPeriwinkle"},
        {ColorAsset::vividPink, u"VividPink"},         {ColorAsset::lightPurple, u"LightPurple"},
        {ColorAsset::warmTaupe, u"WarmTaupe"},         {ColorAsset::palePink, u"PalePink"},
    };
    for (const Case &c : cases) {
        const auto named = NamedColors::find(c.resource);
        ASSERT_TRUE(named.has_value()) << qPrintable(QString::fromUtf16(c.resource));
        EXPECT_EQ(color(c.asset, ColorScheme::light), named->light);
        EXPECT_EQ(color(c.asset, ColorScheme::dark), named->dark);
    }
}

TEST(ColorAsset, FollowsTheCurrentAppearance)
{
    Appearance &appearance = Appearance::shared();
    const auto before = appearance.forcedColorScheme();
    appearance.setForcedColorScheme(ColorScheme::dark);
    EXPECT_EQ(color(ColorAsset::vividPink), color(ColorAsset::vividPink, ColorScheme::dark));
    appearance.setForcedColorScheme(ColorScheme::light);
    EXPECT_EQ(color(ColorAsset::vividPink), color(ColorAsset::vividPink, ColorScheme::light));
    appearance.setForcedColorScheme(before);
}

TEST(AccentColor, RawValuesAndColours)
{
    struct Case
    {
        AccentColor accent;
        const char *raw;
        const char16_t *resource; // null for system
    };
    const Case cases[] = {
        {AccentColor::blue, "blue", u"BlueAccent"},       {AccentColor::purple, "purple", u"LightPurpleAccent"},
        {AccentColor::teal, "teal", u"TealAccent"},       {AccentColor::pink, "pink", u"PinkAccent"},
        {AccentColor::orange, "orange", u"OrangeAccent"}, {AccentColor::red, "red", u"RedAccent"},
        {AccentColor::green, "green", u"GreenAccent"},    {AccentColor::system, "system", nullptr},
    };
    ASSERT_EQ(allAccentColors().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < allAccentColors().size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(allAccentColors()[i], c.accent);
        EXPECT_EQ(toString(c.accent), QString::fromUtf8(c.raw));
        EXPECT_EQ(accentColorFromString(QString::fromUtf8(c.raw)), c.accent);
        const auto decoded = accentColorFromJson(accentColorToJson(c.accent));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.accent);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const QColor shown = color(c.accent, scheme);
            EXPECT_TRUE(shown.isValid()) << c.raw;
            if (c.resource) {
                EXPECT_EQ(shown, NamedColors::color(c.resource, scheme)) << c.raw;
            }
        }
    }
    EXPECT_FALSE(accentColorFromString(u"Blue").has_value());
    EXPECT_FALSE(accentColorFromJson(QJsonValue("violet")).has_value());
}

TEST(AccentColor, SystemFollowsTheDesktopAccentWhenReported)
{
    Appearance &appearance = Appearance::shared();
    const auto before = appearance.reportedSystemAccentColor();
    appearance.setSystemAccentColor(QColor(10, 200, 30));
    EXPECT_EQ(color(AccentColor::system, ColorScheme::light), QColor(10, 200, 30));
    appearance.setSystemAccentColor(std::nullopt);
    EXPECT_TRUE(color(AccentColor::system, ColorScheme::light).isValid());
    appearance.setSystemAccentColor(before);
}

TEST(AppAccentColorKey, ReadsTheNearestSetValueElseBlueAccent)
{
    QObject root;
    auto *child = new QObject(&root);
    auto *grandChild = new QObject(child);

    EXPECT_EQ(appAccentColor(grandChild), color(AccentColor::blue));
    EXPECT_EQ(AppAccentColorKey::defaultValue(), color(AccentColor::blue));

    setAppAccentColor(&root, QColor(Qt::red));
    EXPECT_EQ(appAccentColor(grandChild), QColor(Qt::red));
    setAppAccentColor(child, QColor(Qt::green));
    EXPECT_EQ(appAccentColor(grandChild), QColor(Qt::green));
    EXPECT_EQ(appAccentColor(&root), QColor(Qt::red));

    setAppAccentColor(child, QColor());
    EXPECT_EQ(appAccentColor(grandChild), QColor(Qt::red));
}

TEST(AppearanceMode, RawValuesRoundTrip)
{
    const QStringList expected{"system", "light", "dark"};
    ASSERT_EQ(allAppearanceModes().size(), 3);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(toString(allAppearanceModes()[i]), expected[i]);
        EXPECT_EQ(appearanceModeFromString(expected[i]), allAppearanceModes()[i]);
    }
    EXPECT_FALSE(appearanceModeFromString(u"Dark").has_value());
}

TEST(NamedColors, CatalogueHoldsEveryNameTheApplicationAsksFor)
{
    const char16_t *required[] = {
        u"BlueAccent", u"LightPurpleAccent", u"TealAccent", u"PinkAccent", u"OrangeAccent", u"RedAccent",
        u"GreenAccent", u"ChatBlack", u"CardBackground", u"RowHover", u"Border1", u"Background1Transparent",
        u"Background1Inverted", u"Background2Transparent", u"SourceBackground", u"SourceBackgroundInverted",
        u"ControlLabel", u"SkinToneNone", u"SkinToneLight", u"SkinToneMediumLight", u"SkinToneMedium",
        u"SkinToneMediumDark", u"SkinToneDark",
    };
    for (const char16_t *name : required)
        EXPECT_TRUE(NamedColors::find(name).has_value()) << qPrintable(QString::fromUtf16(name));
    EXPECT_FALSE(NamedColors::find(u"NoSuchColour").has_value());
    EXPECT_FALSE(NamedColors::color(u"NoSuchColour", ColorScheme::light).isValid());
    EXPECT_GE(NamedColors::names().size(), 40);
}

TEST(NamedColors, ParserKeepsGoodEntriesAndReportsBadOnes)
{
    struct Case
    {
        const char *json;
        int expectedCount;
        bool expectError;
    };
    const Case cases[] = {
        {R"({"A":{"light":"#112233","dark":"#445566"}})", 1, false},
        {R"({"A":{"light":"#80112233","dark":"#445566"}})", 1, false},
        {R"({"A":{"light":"#112233"},"B":{"light":"#000000","dark":"#FFFFFF"}})", 1, true},
        {R"({"A":{"light":"red","dark":"#445566"}})", 0, true},
        {R"({"A":{"light":"#12","dark":"#445566"}})", 0, true},
        {R"({"A":{"light":"#GG1122","dark":"#445566"}})", 0, true},
        {R"({"A":"#112233"})", 0, true},
        {R"([1,2])", 0, true},
        {R"({"A":)", 0, true},
        {"", 0, true},
    };
    for (const Case &c : cases) {
        QString error;
        const auto colors = NamedColors::parse(QByteArray(c.json), &error);
        EXPECT_EQ(colors.size(), c.expectedCount) << c.json;
        EXPECT_EQ(!error.isEmpty(), c.expectError) << c.json;
    }
    const auto parsed = NamedColors::parse(R"({"A":{"light":"#80112233","dark":"#445566"}})");
    EXPECT_EQ(parsed.value("A").light.alpha(), 0x80);
    EXPECT_EQ(parsed.value("A").dark, QColor(0x44, 0x55, 0x66));
}
