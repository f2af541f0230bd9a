#include "diagramsources.h"

#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/mermaidrenderer.h"
#include "MermaidRender/rendercache.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QRegularExpression>
#include <QtCore/QFile>

#include <gtest/gtest.h>


using namespace MermaidRender;
using ZuvedovIdovev::DiagramSpacing;

namespace {

const DiagramSpacing regularSpacing;

DiagramTheme pinnedTheme(bool dark)
{
    return DiagramTheme(dark, u"DejaVu Sans"_qs);
}

// Opaque pixels and how many of them are close to `color`.
struct PixelCount
{
    int opaque = 0;
    int near = 0;
};
PixelCount countPixels(const QImage &image, const QColor &color)
{
    PixelCount count;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            if (c.alpha() > 200) {
                ++count.opaque;
                if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                        + std::abs(c.blue() - color.blue()) < 40)
                    ++count.near;
            }
        }
    return count;
}

QString pngFolder()
{
    const QString dir = qEnvironmentVariable("VOSTREL_DIAGRAM_PNG_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

// Saves the picture over the theme's canvas, for a person to look at.
void saveOnCanvas(const QImage &image, const QColor &canvas, const QString &path)
{
    QImage shown(image.size(), QImage::Format_ARGB32);
    shown.fill(canvas);
    QPainter painter(&shown);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size())), image);
    painter.end();
    shown.save(path);
}

} // namespace

TEST(MermaidRenderer, SourceFormatsRoundTripTheirExactNames)
{
    const struct
    {
        const char *text;
        std::optional<MermaidRenderer::DiagramSourceFormat> format;
    } cases[] = {{"mermaid", MermaidRenderer::DiagramSourceFormat::mermaid},
                 {"dot", MermaidRenderer::DiagramSourceFormat::dot},
                 {"trellan", MermaidRenderer::DiagramSourceFormat::trellan},
                 {"sqlDDL", MermaidRenderer::DiagramSourceFormat::sqlDDL},
                 {"gitLog", MermaidRenderer::DiagramSourceFormat::gitLog},
                 {"Mermaid", std::nullopt}, {"SQLDDL", std::nullopt}, {"", std::nullopt}};
    for (const auto &c : cases) {
        EXPECT_EQ(MermaidRenderer::formatFromRawValue(QString::fromLatin1(c.text)), c.format) << c.text;
        if (c.format) {
            EXPECT_EQ(MermaidRenderer::rawValue(*c.format), QString::fromLatin1(c.text));
        }
    }
    EXPECT_EQ(MermaidRenderer::allFormats().size(), 5);
}

TEST(MermaidRenderer, EveryFormatDrawsAPngInTheThemeInk)
{
    using F = MermaidRenderer::DiagramSourceFormat;
    const struct
    {
        F format;
        QString source;
    } cases[] = {
        {F::mermaid, u"graph LR\nA[Alpha] --> B[Beta]"_qs},
        {F::dot, u"digraph G { a -> b; b -> c; }"_qs},
        {F::trellan, u"workflow review\n  agent Writer\n    model: base\n  edges\n    Writer -> Review\n    Review -> Done when outcome == approved"_qs},
        {F::sqlDDL, u"CREATE TABLE users (id INT PRIMARY KEY, name TEXT);\nCREATE TABLE posts (id INT, user_id INT REFERENCES users(id));"_qs},
        {F::gitLog, u"* a1b2c3d (HEAD -> main) Second\n* 0f9e8d7 First"_qs},
    };
    const QString folder = pngFolder();
    for (const bool dark : {false, true}) {
        const DiagramTheme theme = pinnedTheme(dark);
        for (const auto &c : cases) {
            const auto png = MermaidRenderer::pngData(c.source, c.format, theme, regularSpacing);
            ASSERT_TRUE(png) << MermaidRenderer::rawValue(c.format).toStdString();
            const QImage image = QImage::fromData(*png, "PNG");
            ASSERT_FALSE(image.isNull());
            const auto picture = MermaidRenderer::image(c.source, c.format, theme, regularSpacing);
            ASSERT_TRUE(picture);
            EXPECT_EQ(image.size(), DiagramImage::pixelSize(picture->size(), 2));
            EXPECT_FALSE(picture->accessibilityDescription().isEmpty());
            // Node labels are drawn in the ink colour; commit dots in the first palette colour.
            const QColor expected = c.format == F::gitLog ? theme.palette().first() : theme.ink();
            EXPECT_GT(countPixels(image, expected).near, 20) << MermaidRenderer::rawValue(c.format).toStdString();
            if (!folder.isEmpty())
                saveOnCanvas(image, theme.canvas(), folder + u"/format-"_qs + MermaidRenderer::rawValue(c.format)
                           + (dark ? u"-dark.png"_qs : u"-light.png"_qs));
        }
    }
    EXPECT_FALSE(MermaidRenderer::pngData(u"not a diagram"_qs, pinnedTheme(false), regularSpacing));
    EXPECT_FALSE(MermaidRenderer::image(u"digraph {"_qs, F::dot, pinnedTheme(false), regularSpacing));
}

TEST(MermaidRenderer, EveryKindRendersInBothThemes)
{
    const QString folder = pngFolder();
    for (const auto &source : DiagramSources::all()) {
        ASSERT_TRUE(ZuvedovIdovev::MermaidParser::parse(source.text)) << source.kind;
        for (const bool dark : {false, true}) {
            const DiagramTheme theme = pinnedTheme(dark);
            const auto picture = MermaidRenderer::image(source.text, theme, regularSpacing);
            ASSERT_TRUE(picture) << source.kind;
            const QImage image = picture->toImage(2);
            ASSERT_FALSE(image.isNull()) << source.kind;
            const PixelCount count = countPixels(image, theme.ink());
            EXPECT_GT(count.opaque, 200) << source.kind;
            if (!folder.isEmpty())
                saveOnCanvas(image, theme.canvas(), folder + u"/kind-"_qs + QString::fromLatin1(source.kind)
                           + (dark ? u"-dark.png"_qs : u"-light.png"_qs));
        }
    }
}

TEST(MermaidRenderer, TitleLinesCaptionKindsWithoutAModelTitle)
{
    const DiagramTheme theme = pinnedTheme(false);
    const auto plain = MermaidRenderer::image(u"graph TD\nA-->B"_qs, theme, regularSpacing);
    const auto withTitle = MermaidRenderer::image(u"---\ntitle: Flow\n---\ngraph TD\nA-->B"_qs, theme, regularSpacing);
    ASSERT_TRUE(plain && withTitle);
    EXPECT_DOUBLE_EQ(withTitle->size().height(), plain->size().height() + 26);
    // A long title is wider than the diagram: the frame grows to hold it.
    const auto wide = MermaidRenderer::image(u"---\ntitle: A title far wider than two small boxes\n---\ngraph TD\nA-->B"_qs,
                                             theme, regularSpacing);
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->size().width(), plain->size().width() + 100);
    // A pie with its own title takes no caption.
    const auto pie = MermaidRenderer::image(u"pie title Pets\n\"A\": 1\n\"B\": 2"_qs, theme, regularSpacing);
    const auto piePlusTitle = MermaidRenderer::image(u"---\ntitle: Other\n---\npie title Pets\n\"A\": 1\n\"B\": 2"_qs, theme, regularSpacing);
    ASSERT_TRUE(pie && piePlusTitle);
    EXPECT_EQ(pie->size(), piePlusTitle->size());
}

TEST(MermaidRenderer, RasterSizesAndBackground)
{
    const DiagramTheme theme = pinnedTheme(false);
    const QString source = u"graph LR\nA --> B"_qs;
    const MermaidRenderer::RGB red{255, 0, 0};
    EXPECT_FALSE(MermaidRenderer::rgbaRaster(source, theme, regularSpacing, 0, red));
    EXPECT_FALSE(MermaidRenderer::rgbaRaster(source, theme, regularSpacing, 4097, red));
    const auto raster = MermaidRenderer::rgbaRaster(source, theme, regularSpacing, 301, red);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->width, 301);
    EXPECT_EQ(raster->height % 2, 0);
    EXPECT_GE(raster->height, 2);
    EXPECT_EQ(raster->pixels.size(), qsizetype(4) * raster->width * raster->height);
    const auto *p = reinterpret_cast<const quint8 *>(raster->pixels.constData());
    EXPECT_EQ(p[0], 255); // the corner shows the background
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 255);
    // A very wide, low diagram rounds its height up to 2.
    const auto picture = MermaidRenderer::image(source, theme, regularSpacing);
    ASSERT_TRUE(picture);
    const DiagramImage thin(QSizeF(4000, 1), {}, std::make_shared<const DiagramImage::Drawing>([](QPainter &) {}));
    const auto low = MermaidRenderer::rasterOf(thin, 100, red);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->height, 2);
    // A very tall picture would need more than 4096 rows.
    const DiagramImage tall(QSizeF(10, 3000), {}, std::make_shared<const DiagramImage::Drawing>([](QPainter &) {}));
    EXPECT_FALSE(MermaidRenderer::rasterOf(tall, 4096, red));
}

TEST(MermaidRenderer, PdfIsOnePageOfTheFrameWithTheCanvasBehind)
{
    const DiagramTheme theme = pinnedTheme(true);
    const QString source = u"graph LR\nA[Alpha] --> B[Beta]"_qs;
    const auto pdf = MermaidRenderer::pdfData(source, theme, regularSpacing);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    const auto picture = MermaidRenderer::image(source, theme, regularSpacing);
    ASSERT_TRUE(picture);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"diagram.pdf"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*pdf);
    file.close();

    QProcess info;
    info.start(u"pdfinfo"_qs, {path});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(u"Pages:\\s+1\\b"_qs))) << text.toStdString();
    const auto match = QRegularExpression(u"Page size:\\s+([0-9.]+) x ([0-9.]+) pts"_qs).match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), picture->size().width(), 1.0);
    EXPECT_NEAR(match.captured(2).toDouble(), picture->size().height(), 1.0);

    // Labels are real text in the PDF, not pictures of it.
    QProcess words;
    words.start(u"pdftotext"_qs, {path, u"-"_qs});
    ASSERT_TRUE(words.waitForFinished(60000));
    const QString extracted = QString::fromUtf8(words.readAllStandardOutput());
    EXPECT_TRUE(extracted.contains(u"Alpha"_qs)) << extracted.toStdString();
    EXPECT_TRUE(extracted.contains(u"Beta"_qs));

    QProcess raster;
    raster.start(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, u"144"_qs, u"-singlefile"_qs, path, dir.filePath(u"page"_qs)});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage page(dir.filePath(u"page.png"_qs));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(1, 1).rgb(), theme.canvas().rgb());
    EXPECT_GT(countPixels(page, theme.ink()).near, 20);
    if (!pngFolder().isEmpty())
        page.save(pngFolder() + u"/pdf-page-dark.png"_qs);
    EXPECT_FALSE(MermaidRenderer::pdfData(u"nothing"_qs, theme, regularSpacing));
}

TEST(MermaidRenderer, ParsedDiagramsDrawUncachedWithTheirDescription)
{
    const auto diagram = ZuvedovIdovev::MermaidParser::parse(u"graph TD\nA-->B"_qs);
    ASSERT_TRUE(diagram);
    const DiagramTheme theme = pinnedTheme(false);
    const qsizetype before = RenderCache::shared().count();
    const auto plain = MermaidRenderer::image(*diagram, theme, regularSpacing);
    const auto titled = MermaidRenderer::image(*diagram, u"Steps"_qs, theme, regularSpacing);
    const auto untitled = MermaidRenderer::image(*diagram, QString(), theme, regularSpacing);
    ASSERT_TRUE(plain && titled && untitled);
    EXPECT_EQ(RenderCache::shared().count(), before);
    const QString description = MermaidRenderer::altText(*diagram);
    EXPECT_EQ(plain->accessibilityDescription(), description);
    EXPECT_EQ(titled->accessibilityDescription(), u"Steps. "_qs + description);
    EXPECT_EQ(untitled->accessibilityDescription(), description);
    EXPECT_TRUE(MermaidRenderer::pngData(*diagram, theme, regularSpacing));
    EXPECT_FALSE(MermaidRenderer::altText(QString(50001, u'x')));
}
