#include "randomscenes.h"
#include "svgconsumers.h"

#include "ZuvedovIdovev/export/svgrenderer.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <QtGui/QColor>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace ZuvedovIdovev;

namespace svgrenderer_test {

const QString root = u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">\n"
                     "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"rgba(255, 255, 255, 1)\"/>\n"_qs;

RenderScene sceneOf(QList<RenderScene::Element> elements)
{
    return RenderScene{QSizeF(100, 50), DiagramColor(1, 1, 1, 1), std::move(elements)};
}

// The element lines between the background rectangle and the end tag.
QString body(const RenderScene &scene)
{
    const QString svg = SVGRenderer::svg(scene);
    EXPECT_TRUE(svg.startsWith(root)) << svg.toStdString();
    EXPECT_TRUE(svg.endsWith(u"</svg>"_qs));
    return svg.mid(root.size(), svg.size() - root.size() - 6);
}

RenderScene::Text text(QString string, RenderScene::FontWeight weight = RenderScene::FontWeight::regular)
{
    RenderScene::Text t;
    t.string = std::move(string);
    t.center = {50, 25};
    t.fontSize = 10;
    t.weight = weight;
    t.color = DiagramColor(0, 0, 0, 1);
    return t;
}

TEST(SVGRenderer, NumberTextRoundsToThousandthsAndDropsZeros)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{12.0, "12"},       {-0.0004, "0"},     {0.0005, "0.001"},  {12.5, "12.5"},
                 {0.1234, "0.123"},  {2.0005, "2.001"},  {-0.25, "-0.25"},   {-0.0, "0"},
                 {-12.0005, "-12.001"}, {1e6 + 0.1, "1000000.1"}, {-3.9999, "-4"}, {0.0104, "0.01"}};
    for (const auto &c : cases)
        EXPECT_EQ(SVGRenderer::formatNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(SVGRenderer, HugeAndNonFiniteNumbersNeverTakeTheIntegerPath)
{
    // 1e300 × 1000 and 2^70 are whole but beyond any 64-bit integer; they are written from the
    // double's own digits. Infinities and NaN give the "%.3f" text.
    EXPECT_EQ(SVGRenderer::formatNumber(std::ldexp(1.0, 70)), u"1180591620717411303424"_qs);
    EXPECT_EQ(SVGRenderer::formatNumber(-std::ldexp(1.0, 63)), u"-9223372036854775808"_qs);
    const QString huge = SVGRenderer::formatNumber(1e300);
    EXPECT_EQ(huge.size(), 301);
    EXPECT_TRUE(huge.startsWith(u"100000000000000005"_qs)) << huge.toStdString();
    EXPECT_EQ(SVGRenderer::formatNumber(std::numeric_limits<double>::infinity()), u"inf"_qs);
    EXPECT_EQ(SVGRenderer::formatNumber(-std::numeric_limits<double>::infinity()), u"-inf"_qs);
    EXPECT_TRUE(SVGRenderer::formatNumber(std::nan("")).contains(u"nan"_qs));
    // Colour channels alike: out-of-range ones are written unclamped, non-finite ones as 0.
    EXPECT_EQ(SVGRenderer::rgbaText(DiagramColor::fromRGB(0)), u"rgba(0, 0, 0, 1)"_qs);
    DiagramColor wild;
    wild.red = 1.2;
    wild.green = -0.1;
    wild.blue = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SVGRenderer::rgbaText(wild), u"rgba(306, -26, 0, 1)"_qs);
    wild.red = std::nan("");
    wild.green = 1e300;
    const QString far = SVGRenderer::rgbaText(wild);
    EXPECT_TRUE(far.startsWith(u"rgba(0, 25"_qs)) << far.toStdString();
    EXPECT_TRUE(far.endsWith(u", 0, 1)"_qs)) << far.toStdString();
    EXPECT_GT(far.size(), 300);
}

TEST(SVGRenderer, ColourTextRoundsChannelsHalvesAwayFromZero)
{
    EXPECT_EQ(SVGRenderer::rgbaText(DiagramColor(1, 0.5, 0, 1)), u"rgba(255, 128, 0, 1)"_qs);
    EXPECT_EQ(SVGRenderer::rgbaText(DiagramColor(0.2, 0.4, 0.6, 0.35)), u"rgba(51, 102, 153, 0.35)"_qs);
}

TEST(SVGRenderer, EmptySceneIsThreeLines)
{
    RenderScene empty{QSizeF(0, 0), DiagramColor(0, 0, 0, 0), {}};
    EXPECT_EQ(SVGRenderer::svg(empty),
              u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\" viewBox=\"0 0 0 0\">\n"
              "<rect x=\"0\" y=\"0\" width=\"0\" height=\"0\" fill=\"rgba(0, 0, 0, 0)\"/>\n</svg>"_qs);
    EXPECT_EQ(body(sceneOf({})), QString());
}

TEST(SVGRenderer, ShapesWriteGeometryThenPaintInOrder)
{
    const DiagramColor red(1, 0, 0, 1);
    const RenderScene::Stroke dashed{DiagramColor(0, 0, 1, 0.5), 7, true};
    const RenderScene::Stroke solid{DiagramColor(0, 0, 0, 1), 1.5, false};
    const struct
    {
        RenderScene::Shape shape;
        const char *line;
    } cases[] = {
        {{RenderScene::RoundedRect{{1, 2, 30, 40}, 3.5}, red, solid},
         R"svg(<rect x="1" y="2" width="30" height="40" rx="3.5" ry="3.5" fill="rgba(255, 0, 0, 1)" stroke="rgba(0, 0, 0, 1)" stroke-width="1.5"/>)svg"},
        {{RenderScene::RoundedRect{{1, 2, 30, 40}, 0}, std::nullopt, std::nullopt},
         R"svg(<rect x="1" y="2" width="30" height="40" fill="none"/>)svg"},
        {{RenderScene::RoundedRect{{31, 42, -30, -40}, -2}, red, std::nullopt},
         R"svg(<rect x="1" y="2" width="30" height="40" fill="rgba(255, 0, 0, 1)"/>)svg"},
        {{RenderScene::Ellipse{{10, 10, 20, 5}}, std::nullopt, dashed},
         R"svg(<ellipse cx="20" cy="12.5" rx="10" ry="2.5" fill="none" stroke="rgba(0, 0, 255, 0.5)" stroke-width="7" stroke-dasharray="4 3"/>)svg"},
        {{RenderScene::Polygon{{{0, 0}, {10.25, 0}, {5, -8.6666}}}, red, std::nullopt},
         R"svg(<polygon points="0,0 10.25,0 5,-8.667" fill="rgba(255, 0, 0, 1)"/>)svg"},
        {{RenderScene::Polygon{{}}, std::nullopt, std::nullopt}, R"svg(<polygon points="" fill="none"/>)svg"},
        {{RenderScene::Path{{RenderScene::Move{{0, 0}}, RenderScene::Line{{10, 0}},
                              RenderScene::Quad{{15, 5}, {15, 0}}, RenderScene::Close{}}},
          std::nullopt, solid},
         R"svg(<path d="M 0 0 L 10 0 Q 15 0 15 5 Z" fill="none" stroke="rgba(0, 0, 0, 1)" stroke-width="1.5"/>)svg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(body(sceneOf({c.shape})), QString::fromUtf8(c.line) + u'\n');
}

TEST(SVGRenderer, PolylinesCarryArrowheadsEndFirst)
{
    RenderScene::Polyline line{{{0, 0}, {10, 0}}, {DiagramColor(0, 0, 0, 1), 2, true}, true, true};
    EXPECT_EQ(body(sceneOf({line})),
              u"<polyline points=\"0,0 10,0\" fill=\"none\" stroke=\"rgba(0, 0, 0, 1)\" stroke-width=\"2\" stroke-dasharray=\"4 3\"/>\n"
              "<polygon points=\"10,0 2.171,3.31 2.171,-3.31\" fill=\"rgba(0, 0, 0, 1)\"/>\n"
              "<polygon points=\"0,0 7.829,-3.31 7.829,3.31\" fill=\"rgba(0, 0, 0, 1)\"/>\n"_qs);
    // One point or none: no head whatever the flags. Coinciding ends: the head points along +x.
    for (const QList<QPointF> &points : {QList<QPointF>{}, QList<QPointF>{{5, 5}}}) {
        line.points = points;
        EXPECT_FALSE(body(sceneOf({line})).contains(u"<polygon"_qs));
    }
    line.points = {{4, 4}, {4, 4}};
    line.startArrow = false;
    EXPECT_TRUE(body(sceneOf({line})).contains(u"<polygon points=\"4,4 -3.829,7.31 -3.829,0.69\""_qs));
}

TEST(SVGRenderer, TextIsEscapedCentredAndWeighted)
{
    EXPECT_EQ(body(sceneOf({text(u"a<b & 'c'"_qs, RenderScene::FontWeight::semibold)})),
              u"<text x=\"50\" y=\"25\" font-size=\"10\" font-weight=\"600\" text-anchor=\"middle\" "
              "dominant-baseline=\"central\" fill=\"rgba(0, 0, 0, 1)\">a&lt;b &amp; &#39;c&#39;</text>\n"_qs);
    EXPECT_TRUE(body(sceneOf({text(u"x"_qs, RenderScene::FontWeight::medium)})).contains(u"font-weight=\"500\""_qs));
    EXPECT_TRUE(body(sceneOf({text(u"x"_qs)})).contains(u"font-weight=\"400\""_qs));

    const struct
    {
        QString in;
        QString out;
    } escapes[] = {{u"\u0007bell"_qs, u"\uFFFDbell"_qs},
                   {u"tab\there"_qs, u"tab\there"_qs},
                   {u"q\"q>"_qs, u"q&quot;q&gt;"_qs},
                   {QString(QChar(0xFFFE)) + QChar(0xFFFF), u"\uFFFD\uFFFD"_qs},
                   {QString(QChar(0xD800)) + u'x', u"\uFFFDx"_qs},
                   {u"\U0001F600"_qs, u"\U0001F600"_qs}};
    for (const auto &e : escapes)
        EXPECT_EQ(SVGRenderer::escapeXML(e.in), e.out) << e.in.toStdString();
}

TEST(SVGRenderer, RotationTurnsTheTextAboutItsCentre)
{
    auto t = text(u"side"_qs);
    EXPECT_FALSE(body(sceneOf({t})).contains(u"transform"_qs));
    t.rotation = std::numbers::pi / 2;
    EXPECT_TRUE(body(sceneOf({t})).contains(u" transform=\"rotate(90 50 25)\" fill="_qs));
    t.rotation = -std::numbers::pi / 2;
    EXPECT_TRUE(body(sceneOf({t})).contains(u"rotate(-90 50 25)"_qs));
}

TEST(SVGRenderer, BackingPlateFitsTheTextItSitsBehind)
{
    auto t = text(QString());
    t.backing = DiagramColor(1, 1, 0, 0.5);
    // An empty string still gets a plate one character wide.
    EXPECT_TRUE(body(sceneOf({t})).startsWith(
        u"<rect x=\"44\" y=\"15\" width=\"12\" height=\"20\" fill=\"rgba(255, 255, 0, 0.5)\"/>\n<text "_qs));
    t.string = u"abcd"_qs;
    EXPECT_TRUE(body(sceneOf({t})).startsWith(u"<rect x=\"35\" y=\"15\" width=\"30\" height=\"20\" fill="_qs));

    // A turned label gets a turned plate; it used to stay level and cover the wrong area.
    t.rotation = -std::numbers::pi / 2;
    EXPECT_TRUE(body(sceneOf({t})).startsWith(
        u"<rect x=\"35\" y=\"15\" width=\"30\" height=\"20\" transform=\"rotate(-90 50 25)\" fill="_qs));

    // Two lines: as wide as the longer line and two line pitches high, each line its own row.
    t.rotation = 0;
    t.string = u"ab\nabcd"_qs;
    const QString two = body(sceneOf({t}));
    EXPECT_TRUE(two.startsWith(u"<rect x=\"35\" y=\"8\" width=\"30\" height=\"34\" fill="_qs)) << two.toStdString();
    EXPECT_TRUE(two.contains(u"><tspan x=\"50\" dy=\"-7\">ab</tspan><tspan x=\"50\" dy=\"14\">abcd</tspan></text>"_qs))
        << two.toStdString();
}

TEST(SVGRenderer, EveryDocumentIsAcceptedByXmllintAndRsvg)
{
    ASSERT_TRUE(SvgConsumers::available()) << "xmllint and rsvg-convert come from scripts/setup-deps";
    const DiagramColor teal = DiagramColor::fromRGB(0x2FA39B);
    auto hostile = text(u"<&>\"'\u0001\u0008\uFFFE\n second\tline"_qs);
    hostile.backing = DiagramColor(1, 1, 1, 0.9);
    hostile.rotation = 0.3;
    hostile.center = {95, 60};
    RenderScene scene{QSizeF(120.5, 80.25), DiagramColor(1, 1, 1, 1),
                      {RenderScene::Shape{RenderScene::RoundedRect{{10, 10, 50, 30}, 4}, teal,
                                          RenderScene::Stroke{DiagramColor(0, 0, 0, 1), 1, true}},
                       RenderScene::Shape{RenderScene::Ellipse{{70, 10, 40, 20}}, DiagramColor(1, 0, 0, 0.5), std::nullopt},
                       RenderScene::Shape{RenderScene::Path{{RenderScene::Move{{0, 0}}, RenderScene::Quad{{20, 20}, {20, 0}}}}, std::nullopt, std::nullopt},
                       RenderScene::Polyline{{{10, 70}, {60, 70}, {60, 50}}, {teal, 2, false}, true, true},
                       hostile}};
    const auto outcome = SvgConsumers::run(SVGRenderer::svg(scene));
    if (const QByteArray keep = qgetenv("VOSTREL_KEEP_PNG"); !keep.isEmpty())
        outcome.image.save(QString::fromLocal8Bit(keep));
    EXPECT_TRUE(outcome.wellFormed) << outcome.xmllintErrors.toStdString();
    ASSERT_TRUE(outcome.rasterised) << outcome.rsvgErrors.toStdString();
    ASSERT_EQ(outcome.image.size(), QSize(121, 81));
    // librsvg reads the rgba() colours as written: the filled rectangle is teal, not black.
    EXPECT_EQ(QColor(outcome.image.pixel(20, 15)).rgb() & 0xFFFFFF, 0x2FA39Bu);
    EXPECT_EQ(QColor(outcome.image.pixel(100, 20)).red(), 255);
    EXPECT_NEAR(QColor(outcome.image.pixel(100, 20)).green(), 127, 2);
}

TEST(SVGRenderer, FlowchartFromSourceRendersThroughRsvgInBothThemes)
{
    ASSERT_TRUE(SvgConsumers::available());
    const auto diagram = MermaidParser::parse(
        u"flowchart TD\n  A[Start & go] --> B{Ok?}\n  B -->|yes| C([Done])\n  B -.->|no <b>| A\n"
        "  subgraph S [Sub \"graph\"]\n  C --> D((end))\n  end"_qs);
    ASSERT_TRUE(diagram);
    const RenderTheme light(DiagramColor::fromRGB(0x101010), DiagramColor::fromRGB(0x2040F0),
                            DiagramColor::fromRGB(0xFFFFFF), DiagramColor::fromRGB(0xC0C0C0),
                            DiagramColor::fromRGB(0x505050), DiagramColor::fromRGB(0x808080),
                            {DiagramColor::fromRGB(0xE04040)}, false);
    const RenderTheme dark(DiagramColor::fromRGB(0xF0F0F0), DiagramColor::fromRGB(0x5E8BFF),
                           DiagramColor::fromRGB(0x1C1C1E), DiagramColor::fromRGB(0x48484A),
                           DiagramColor::fromRGB(0xAEAEB2), DiagramColor::fromRGB(0x8E8E93),
                           {DiagramColor::fromRGB(0xFF6961, 0.8)}, true);
    const TextMeasure measure = [](const QString &s, double size) {
        return QSizeF(double(s.size()) * size * 0.6, size * 1.2);
    };
    for (const RenderTheme *theme : {&light, &dark}) {
        const RenderScene scene = RenderScene::build(*diagram, *theme, measure, DiagramSpacing());
        ASSERT_FALSE(scene.elements.isEmpty());
        const QString svg = SVGRenderer::svg(scene);
        EXPECT_TRUE(svg.contains(u"Start &amp; go"_qs));
        const auto outcome = SvgConsumers::run(svg);
        if (const QByteArray keep = qgetenv("VOSTREL_KEEP_PNG"); !keep.isEmpty())
            outcome.image.save(QString::fromLocal8Bit(keep) + (theme->prefersDark ? u"-dark.png"_qs : u"-light.png"_qs));
        EXPECT_TRUE(outcome.wellFormed) << outcome.xmllintErrors.toStdString();
        ASSERT_TRUE(outcome.rasterised) << outcome.rsvgErrors.toStdString();
        const auto w = DiagramNumbers::rounded(std::ceil(scene.size.width()));
        EXPECT_NEAR(outcome.image.width(), double(*w), 1.0);
        // The corner shows the theme's canvas, and something else was painted on it.
        const QRgb canvas = qRgb(int(theme->canvas.red * 255 + 0.5), int(theme->canvas.green * 255 + 0.5),
                                 int(theme->canvas.blue * 255 + 0.5));
        EXPECT_EQ(QColor(outcome.image.pixel(1, 1)).rgb(), canvas);
        bool inked = false;
        for (int y = 0; y < outcome.image.height() && !inked; y += 2)
            for (int x = 0; x < outcome.image.width() && !inked; x += 2)
                inked = QColor(outcome.image.pixel(x, y)).rgb() != canvas;
        EXPECT_TRUE(inked);
    }
}

TEST(SVGRenderer, SeededScenesAreWellFormedForBothConsumers)
{
    ASSERT_TRUE(SvgConsumers::available());
    for (quint32 seed : {11u, 12u, 13u}) {
        const auto outcome = SvgConsumers::run(SVGRenderer::svg(RandomScenes::scene(seed, 300)));
        EXPECT_TRUE(outcome.wellFormed) << seed << outcome.xmllintErrors.toStdString();
        EXPECT_TRUE(outcome.rasterised) << seed << outcome.rsvgErrors.toStdString();
    }
}

} // namespace svgrenderer_test
