#include "MermaidRender/diagramtheme.h"

#include <gtest/gtest.h>

using namespace MermaidRender;

TEST(DiagramTheme, StandardFingerprintsListEveryColourInOrder)
{
    const QString accent = DiagramTheme(false).resolved().accent.hexString();
    const QString palette = u"5B8FF9FF5AD8A6FFF6BD16FFE8684AFF6DC8ECFF9270CAFF"_qs;
    EXPECT_EQ(DiagramTheme(false).fingerprint(),
              u"l1D1D1FFF1D1D1F8C1D1D1F61FFFFFFFF"_qs + accent + u"0000001F"_qs + palette);
    EXPECT_EQ(DiagramTheme(true).fingerprint(),
              u"dF2F2F4FFF2F2F48CF2F2F4611B1B1DFF"_qs + accent + u"FFFFFF1F"_qs + palette);
    EXPECT_EQ(DiagramTheme(false, u"DejaVu Sans"_qs).fingerprint(),
              DiagramTheme(false).fingerprint() + u"|font:DejaVu Sans"_qs);
    EXPECT_TRUE(DiagramTheme(false, QString()).fingerprint().endsWith(u"|font:"_qs));
}

TEST(DiagramTheme, CategoricalColourWrapsBothWaysAndFallsBackToAccent)
{
    const DiagramTheme theme(false);
    const auto &palette = DiagramTheme::defaultPalette();
    const struct
    {
        qint64 index;
        int expected;
    } cases[] = {{0, 0}, {5, 5}, {6, 0}, {-1, 5}, {-7, 5}, {13, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(theme.categoricalColor(c.index), palette[c.expected]) << c.index;

    const DiagramTheme empty(theme.ink(), theme.secondaryTextColor(), theme.tertiaryTextColor(),
                             theme.canvas(), QColor(Qt::red), theme.hairline(), false, {}, std::nullopt);
    EXPECT_EQ(empty.categoricalColor(-3), QColor(Qt::red));
    EXPECT_TRUE(empty.resolved().palette.isEmpty());
    EXPECT_EQ(empty.fingerprint().size(), 1 + 6 * 8);
}

TEST(DiagramTheme, ResolvedColoursAreClampedAndEqualIntegersShareAFingerprint)
{
    const DiagramTheme theme(false);
    EXPECT_DOUBLE_EQ(theme.resolved().canvas.red, 1.0);
    EXPECT_NEAR(theme.resolved().secondaryText.alpha, 0.55, 1e-4);
    // 0.1 and 0.1001 both round to 26 of 255.
    const auto make = [&](double red) {
        return DiagramTheme(QColor::fromRgbF(float(red), 0, 0), theme.secondaryTextColor(),
                            theme.tertiaryTextColor(), theme.canvas(), theme.accent(), theme.hairline(),
                            false, theme.palette(), std::nullopt);
    };
    EXPECT_EQ(make(0.1).fingerprint(), make(0.1001).fingerprint());
    EXPECT_NE(make(0.1).resolved(), make(0.1001).resolved());
    EXPECT_NE(make(0.1).fingerprint(), make(0.2).fingerprint());
}
