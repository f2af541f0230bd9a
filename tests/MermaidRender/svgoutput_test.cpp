#include "diagramsources.h"

#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace MermaidRender;

namespace {

int run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

struct SvgText
{
    QString string;
    QRectF box; // as measured at its size and weight, about its centre
};

struct SvgDrawing
{
    QSizeF canvas;
    QList<QRectF> boxes; // the rounded rectangles
    QList<SvgText> texts;
};

// The canvas, the rounded rectangles and the unturned texts of an SVG the writer made.
SvgDrawing readSvg(const QString &svg)
{
    SvgDrawing drawing;
    QXmlStreamReader reader(svg);
    const auto number = [&](const char *name) { return reader.attributes().value(QLatin1String(name)).toDouble(); };
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"svg") {
            drawing.canvas = QSizeF(number("width"), number("height"));
        } else if (reader.name() == u"rect" && reader.attributes().hasAttribute(u"rx"_qs)) {
            drawing.boxes.append(QRectF(number("x"), number("y"), number("width"), number("height")));
        } else if (reader.name() == u"text" && !reader.attributes().hasAttribute(u"transform"_qs)) {
            const QPointF centre(number("x"), number("y"));
            const double size = number("font-size");
            const int weight = reader.attributes().value(u"font-weight"_qs).toInt();
            const QString string = reader.readElementText();
            const QSizeF measured = DiagramRenderer::measure(
                string, size,
                weight >= 600 ? DiagramRenderer::semibold
                              : weight >= 500 ? DiagramRenderer::medium : DiagramRenderer::regular);
            drawing.texts.append({string, QRectF(centre - QPointF(measured.width(), measured.height()) / 2, measured)});
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return drawing;
}

bool holds(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5
        && inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

struct FittingCase
{
    const char *name;
    const char *source;
    double textScale;
};

class SvgTextFitting : public ::testing::TestWithParam<FittingCase>
{
};

} // namespace

// No text of the SVG leaves its canvas (a title wider than its diagram included), and a text that
// starts inside a box (an event card, a mind-map node) stays inside it.
TEST_P(SvgTextFitting, TextsStayInTheirBoxesAndOnTheCanvas)
{
    ZuvedovIdovev::DiagramSpacing spacing;
    spacing.setTextScale(GetParam().textScale);
    const auto svg = MermaidRenderer::svg(QString::fromUtf8(GetParam().source), DiagramTheme(false), spacing);
    ASSERT_TRUE(svg);
    const SvgDrawing drawing = readSvg(*svg);
    ASSERT_FALSE(drawing.texts.isEmpty());
    const QRectF canvas(QPointF(0, 0), drawing.canvas);
    for (const SvgText &text : drawing.texts) {
        EXPECT_TRUE(holds(canvas, text.box)) << text.string.toStdString() << " leaves the canvas";
        const QRectF *box = nullptr;
        for (const QRectF &candidate : drawing.boxes)
            if (candidate.contains(text.box.center())
                && (!box || candidate.width() * candidate.height() < box->width() * box->height()))
                box = &candidate;
        if (box) {
            EXPECT_TRUE(holds(*box, text.box)) << text.string.toStdString() << " runs out of its box";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SvgTextFitting,
    ::testing::Values(
        FittingCase{"timeline",
                    "timeline\n  title History of Social Media Platforms and their very long title\n"
                    "  section Early days\n"
                    "  2002 : LinkedIn : A professional networking service for people looking for work and for "
                    "recruiters\n"
                    "  The first years of the web : Google\n"
                    "  section Later\n"
                    "  2006 : Twitter : an extremely long event text that surely does not fit in the little box "
                    "given to events\n",
                    1},
        FittingCase{"timelineAtTwice", "timeline\n  title A title wider than the diagram below it\n"
                    "  2004 : Facebook : a social network that began at a university and then reached everyone\n",
                    2},
        FittingCase{"mindmap",
                    "mindmap\n  root((A very long central idea with many words in it))\n"
                    "    Origins\n      Long history of the idea told in a very long node text that should wrap\n"
                    "      On effectiveness<br/>and features<br/>and more\n"
                    "    Tools\n      Supercalifragilisticexpialidociousandevenlongerthanthatwithoutanyspace\n",
                    1},
        FittingCase{"mindmapAtTwice",
                    "mindmap\n  Root of a map whose name is far longer than any box of the map holds on one line\n"
                    "    a child with a label long enough to need a second line of its box at twice the size\n",
                    2},
        FittingCase{"ganttTitle", "gantt\n  title A remarkably long title that is wider than the whole chart\n"
                    "  dateFormat YYYY-MM-DD\n  A :a1, 2024-01-01, 1d\n",
                    1}),
    [](const auto &info) { return std::string(info.param.name); });

// Every kind's SVG is well-formed for xmllint and rasterised by librsvg with the theme's canvas.
TEST(MermaidRendererSvg, EveryKindIsCheckedByXmllintAndRsvg)
{
    if (QStandardPaths::findExecutable(u"xmllint"_qs).isEmpty()
        || QStandardPaths::findExecutable(u"rsvg-convert"_qs).isEmpty())
        GTEST_SKIP() << "xmllint and rsvg-convert come with scripts/setup-deps";
    QTemporaryDir dir;
    for (const bool dark : {false, true}) {
        const DiagramTheme theme(dark, u"DejaVu Sans"_qs);
        for (const auto &source : DiagramSources::all()) {
            const auto svg = MermaidRenderer::svg(source.text, theme, ZuvedovIdovev::DiagramSpacing());
            ASSERT_TRUE(svg) << source.kind;
            const QString base = dir.filePath(QString::fromLatin1(source.kind) + (dark ? u"-dark"_qs : u"-light"_qs));
            QFile file(base + u".svg"_qs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(svg->toUtf8());
            file.close();
            EXPECT_EQ(run(u"xmllint"_qs, {u"--noout"_qs, base + u".svg"_qs}), 0) << source.kind;
            ASSERT_EQ(run(u"rsvg-convert"_qs, {u"-o"_qs, base + u".png"_qs, base + u".svg"_qs}), 0) << source.kind;
            const QImage png(base + u".png"_qs);
            ASSERT_FALSE(png.isNull()) << source.kind;
            EXPECT_EQ(png.pixelColor(0, 0).rgb(), theme.canvas().rgb()) << source.kind;
        }
    }
    EXPECT_FALSE(MermaidRenderer::svg(QString(50001, u'a'), DiagramTheme(false), ZuvedovIdovev::DiagramSpacing()));
}

// Labels in a script the theme's font lacks keep their text in the SVG, and the image drawn from
// the same source shows them.
TEST(MermaidRendererSvg, LabelsOutsideTheThemeFontKeepTheirText)
{
    if (QStandardPaths::findExecutable(u"xmllint"_qs).isEmpty()
        || QStandardPaths::findExecutable(u"rsvg-convert"_qs).isEmpty())
        GTEST_SKIP() << "xmllint and rsvg-convert come with scripts/setup-deps";
    const QString source = u"flowchart LR\n  A[\u4E2D\u6587 start] --> B[end \u65E5\u672C]\n"_qs;
    const DiagramTheme theme(false, u"DejaVu Sans"_qs);
    const auto svg = MermaidRenderer::svg(source, theme, ZuvedovIdovev::DiagramSpacing());
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->contains(u"\u4E2D\u6587 start"_qs));
    EXPECT_TRUE(svg->contains(u"end \u65E5\u672C"_qs));
    QTemporaryDir dir;
    QFile file(dir.filePath(u"cjk.svg"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg->toUtf8());
    file.close();
    EXPECT_EQ(run(u"xmllint"_qs, {u"--noout"_qs, file.fileName()}), 0);
    EXPECT_EQ(run(u"rsvg-convert"_qs, {u"-o"_qs, dir.filePath(u"cjk.png"_qs), file.fileName()}), 0);
    EXPECT_FALSE(QImage(dir.filePath(u"cjk.png"_qs)).isNull());

    // The image's labels are wider than the Latin part alone: the ideographs were measured.
    const auto png = MermaidRenderer::pngData(source, theme, ZuvedovIdovev::DiagramSpacing());
    const auto latin = MermaidRenderer::pngData(u"flowchart LR\n  A[start] --> B[end]\n"_qs, theme,
                                                ZuvedovIdovev::DiagramSpacing());
    ASSERT_TRUE(png && latin);
    const QImage drawn = QImage::fromData(*png);
    const QImage plain = QImage::fromData(*latin);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_GT(drawn.width(), plain.width());
    drawn.save(QDir::temp().filePath(u"vostrel-fallback-flowchart.png"_qs));
}
