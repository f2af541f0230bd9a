#include "NoteEditor/export/noteexportformat.h"
#include "NoteEditor/export/pdfrenderer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextTable>

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace pdfrenderer_test {

Block text(BlockKind kind, const QString &string)
{
    return Block::makeText(kind, string);
}

// The text poppler reads out of a PDF, or an empty string when it cannot.
QString pdfToText(const QByteArray &pdf, const QTemporaryDir &dir)
{
    const QString in = dir.filePath(QStringLiteral("note.pdf"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), in, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PdfRendering, PrintsRealTextWithMarkersAndListNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Block ticked = text(BlockKind::checklist, QStringLiteral("Done item"));
    ticked.checked = true;
    Block code = text(BlockKind::code, QStringLiteral("let a = 1\nlet b = 2\nlet c = 3"));
    Block collapsed = text(BlockKind::toggle, QStringLiteral("Folded"));
    Block hiddenChild = text(BlockKind::paragraph, QStringLiteral("Inside the fold"));
    hiddenChild.indent = 1;
    Block link = text(BlockKind::paragraph, QStringLiteral("Visit site now"));
    link.text.addAttribute(u"blk.link", QStringLiteral("https://example.com/(x)%20y"), 6, 4);
    const std::vector<Block> blocks = {
        text(BlockKind::title, QStringLiteral("Quarterly Plan")),
        text(BlockKind::heading1, QStringLiteral("Goals")),
        text(BlockKind::numbered, QStringLiteral("First goal")),
        text(BlockKind::numbered, QStringLiteral("Second goal")),
        text(BlockKind::bullet, QStringLiteral("A bullet")),
        text(BlockKind::checklist, QStringLiteral("Open item")),
        ticked,
        collapsed,
        hiddenChild,
        text(BlockKind::quote, QStringLiteral("Quoted words")),
        code,
        text(BlockKind::divider, QString()),
        link,
    };
    const auto pdf = pdfData(blocks, NoteExportPageSetup{});
    ASSERT_TRUE(pdf);
    if (qEnvironmentVariableIsSet("NOTE_PDF_OUT")) {
        QFile copy(qEnvironmentVariable("NOTE_PDF_OUT"));
        if (copy.open(QIODevice::WriteOnly))
            copy.write(*pdf);
    }
    QTemporaryDir dir;
    const QString out = pdfToText(*pdf, dir);
    ASSERT_FALSE(out.isEmpty());
    for (const char *expected : {"Quarterly Plan", "Goals", "1.", "First goal", "2.", "Second goal",
                                 "\u2022", "A bullet", "\u2610", "Open item", "\u2611", "Done item",
                                 "\u25BE", "Folded", "Inside the fold", "Quoted words",
                                 "let a = 1", "let c = 3", "Visit site now"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected << "\n" << out.toStdString();
    EXPECT_LT(out.indexOf(QStringLiteral("First goal")), out.indexOf(QStringLiteral("Second goal")));
}

TEST(PdfRendering, CodeIsOneBoxAndTablesAreTextTables)
{
    Block code = text(BlockKind::code, QStringLiteral("one\ntwo\nthree"));
    Block table = text(BlockKind::table, QString());
    table.table = TableRef::make({{AttributedText(QStringLiteral("Head")), AttributedText(QStringLiteral("Er"))},
                                  {AttributedText(QStringLiteral("a\nb")), AttributedText(QStringLiteral("c"))}},
                                 {TableRef::Alignment::none, TableRef::Alignment::center});
    const auto document = pdfText({code, table}, NoteExportPageSetup{});
    // Every table frame in order: the code box (1 x 1), then the table (2 x 2).
    QList<QTextTable *> tables;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        if (QTextTable *t = cursor.currentTable(); t && !tables.contains(t))
            tables.append(t);
    }
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0]->rows(), 1);
    EXPECT_EQ(tables[0]->columns(), 1);
    const QTextTableCell box = tables[0]->cellAt(0, 0);
    EXPECT_EQ(box.firstCursorPosition().block(), box.lastCursorPosition().block()); // one paragraph
    EXPECT_EQ(box.firstCursorPosition().block().text(),
              QStringLiteral("one\u2028two\u2028three"));
    EXPECT_EQ(box.format().background().color(), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(tables[1]->rows(), 2);
    EXPECT_EQ(tables[1]->columns(), 2);
    const QTextTableCell header = tables[1]->cellAt(0, 0);
    EXPECT_TRUE(header.firstCursorPosition().charFormat().font().bold());
    const QTextTableCell cell = tables[1]->cellAt(1, 0);
    EXPECT_EQ(cell.firstCursorPosition().block().text(), QStringLiteral("a\u2028b"));
    EXPECT_EQ(tables[1]->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST(PdfRendering, RunColoursFollowKindHighlightAndLink)
{
    Block ticked = text(BlockKind::checklist, QStringLiteral("x"));
    ticked.checked = true;
    Block open = text(BlockKind::checklist, QStringLiteral("x"));
    EXPECT_EQ(pdfTextColor(ticked), QColor(0x6B, 0x70, 0x75));
    EXPECT_EQ(pdfTextColor(open), QColor(0x1F, 0x22, 0x25));
    EXPECT_EQ(pdfTextColor(text(BlockKind::quote, QStringLiteral("q"))), QColor(0x6B, 0x70, 0x75));

    ExportRun run;
    run.text = QStringLiteral("t");
    run.highlight = HighlightColor::green;
    EXPECT_EQ(pdfRunFormat(open, run, false).foreground().color(),
              highlightColorBaseColor(HighlightColor::green));
    run.link = QUrl(QStringLiteral("https://example.com"));
    const QTextCharFormat linked = pdfRunFormat(open, run, false);
    EXPECT_EQ(linked.foreground().color(), QColor(0x0F, 0x54, 0x92));
    EXPECT_TRUE(linked.fontUnderline());
    EXPECT_EQ(linked.anchorHref(), QStringLiteral("https://example.com"));

    const QTextCharFormat bold = pdfRunFormat(text(BlockKind::heading2, QStringLiteral("h")), std::nullopt, true);
    EXPECT_TRUE(bold.font().bold());
    EXPECT_EQ(bold.font().pointSizeF(), 14);

    EXPECT_EQ(listMarker(open, 3), QStringLiteral("\u2610\t"));
    EXPECT_EQ(listMarker(ticked, 3), QStringLiteral("\u2611\t"));
    EXPECT_EQ(listMarker(text(BlockKind::numbered, QStringLiteral("n")), std::nullopt), QStringLiteral("1.\t"));
    EXPECT_EQ(listMarker(text(BlockKind::numbered, QStringLiteral("n")), 7), QStringLiteral("7.\t"));
    EXPECT_EQ(listMarker(text(BlockKind::paragraph, QStringLiteral("p")), 7), QString());
}

TEST(PdfRendering, PicturesShrinkToTheColumnAndNeverGrow)
{
    NoteExportPageSetup letter;
    letter.paper = QPageSize(QSizeF(612, 792), QPageSize::Point);
    struct Case { QSizeF picture; int indent; QSizeF expected; };
    const Case cases[] = {
        {QSizeF(1000, 500), 0, QSizeF(484, 242)},
        {QSizeF(100, 50), 0, QSizeF(100, 50)},
        {QSizeF(1000, 500), 2, QSizeF(448, 224)},
        {QSizeF(100, 2000), 0, QSizeF(100 * (664 * 0.8 / 2000), 664 * 0.8)},
    };
    for (const auto &c : cases) {
        const QSizeF size = pdfAttachmentSize(c.picture, c.indent, letter);
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-6);
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-6);
    }
}

TEST(PdfRendering, APageWithoutRoomIsAnError)
{
    NoteExportPageSetup setup;
    setup.margin = 400;
    const auto result = pdfData({text(BlockKind::paragraph, QStringLiteral("x"))}, setup);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, NoteExportError::Code::PageTooSmall);
}

} // namespace pdfrenderer_test
