#include "diagramsources.h"

#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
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

} // namespace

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
