#include "MermaidRender/mermaidrenderer.h"

#include <gtest/gtest.h>

using namespace MermaidRender;

TEST(MermaidRendererCard, NamesTheFirstLineAndRefusesBlankSources)
{
    EXPECT_EQ(MermaidRenderer::firstLine(QStringLiteral("\n  \n  graph TD  \nA-->B")),
              QStringLiteral("graph TD"));
    EXPECT_EQ(MermaidRenderer::firstLine(QStringLiteral(" \n\t")), QString());

    const auto spacing = ZuvedovIdovev::DiagramSpacing::defaultSpacing();
    EXPECT_FALSE(MermaidRenderer::render(QStringLiteral("  \n"), DiagramTheme::standard(false), spacing));
    EXPECT_FALSE(MermaidRenderer::naturalSize(QString(), spacing));

    DiagramTheme theme = DiagramTheme::standard(false);
    theme.canvas = QColor(10, 200, 30);
    const auto picture = MermaidRenderer::render(QStringLiteral("graph TD\nA-->B"), theme, spacing);
    ASSERT_TRUE(picture);
    const auto size = MermaidRenderer::naturalSize(QStringLiteral("graph TD"), spacing);
    ASSERT_TRUE(size);
    EXPECT_EQ(picture->deviceIndependentSize(), *size);
    EXPECT_EQ(picture->pixelColor(1, 1), QColor(10, 200, 30)); // drawn on the theme's canvas

    ZuvedovIdovev::DiagramSpacing doubled;
    doubled.setScale(2);
    EXPECT_EQ(MermaidRenderer::naturalSize(QStringLiteral("graph TD"), doubled), *size * 2);
}

TEST(DiagramThemeStandard, LightAndDarkDiffer)
{
    const auto light = DiagramTheme::standard(false);
    const auto dark = DiagramTheme::standard(true);
    EXPECT_FALSE(light.prefersDark);
    EXPECT_TRUE(dark.prefersDark);
    EXPECT_LT(light.ink.lightness(), dark.ink.lightness());
    EXPECT_GT(light.canvas.lightness(), dark.canvas.lightness());
}
