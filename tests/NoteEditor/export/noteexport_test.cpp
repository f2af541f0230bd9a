#include "NoteEditor/export/noteexport.h"
#include "NoteEditor/export/noteexportformat.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace noteexport_test {
Block text(BlockKind kind, const QString &string)
{
    return Block::makeText(kind, string);
}

TEST(NoteExportBlocks, DropsBlankParagraphsKeepsEverythingElseAndRenamesPages)
{
    Block collapsed = text(BlockKind::toggle, QStringLiteral("More"));
    collapsed.isExpanded = false;
    Block child = text(BlockKind::paragraph, QStringLiteral("inside"));
    child.indent = 1;
    Block renamed = text(BlockKind::page, QStringLiteral("Old"));
    renamed.pageID = QUuid::createUuid();
    Block unknownPage = text(BlockKind::page, QStringLiteral("Kept"));
    unknownPage.pageID = QUuid::createUuid();
    Block emptyTitlePage = text(BlockKind::page, QStringLiteral("Own"));
    emptyTitlePage.pageID = QUuid::createUuid();
    const std::vector<Block> blocks = {
        text(BlockKind::title, QStringLiteral("Note")),
        text(BlockKind::paragraph, QStringLiteral(" \t\u00A0\u2003")), // spaces only: dropped
        text(BlockKind::paragraph, QStringLiteral("\n")),             // a line break stays
        text(BlockKind::paragraph, QString()),                         // empty: dropped
        text(BlockKind::heading1, QString()),                          // other kinds stay
        collapsed,
        child,
        renamed,
        unknownPage,
        emptyTitlePage,
    };
    const QUuid renamedID = *renamed.pageID;
    const QUuid emptyID = *emptyTitlePage.pageID;
    const auto prepared = exportBlocks(blocks, [&](const QUuid &id) -> std::optional<QString> {
        if (id == renamedID)
            return QStringLiteral("New title");
        if (id == emptyID)
            return QString();
        return std::nullopt;
    });
    ASSERT_EQ(prepared.size(), 8u);
    EXPECT_EQ(prepared[1].text.string(), QStringLiteral("\n"));
    EXPECT_EQ(prepared[2].kind, BlockKind::heading1);
    EXPECT_EQ(prepared[4].text.string(), QStringLiteral("inside"));
    EXPECT_EQ(prepared[5].text.string(), QStringLiteral("New title"));
    EXPECT_EQ(prepared[6].text.string(), QStringLiteral("Kept"));
    EXPECT_EQ(prepared[7].text.string(), QStringLiteral("Own"));
    EXPECT_EQ(blocks[7].text.string(), QStringLiteral("Old")); // the caller's list is untouched
}

TEST(NoteExportName, IsTheFirstTitleTrimmedOrUntitled)
{
    struct Case { std::vector<Block> blocks; QString expected; };
    const Case cases[] = {
        {{text(BlockKind::title, QStringLiteral("  Plan \n"))}, QStringLiteral("Plan")},
        {{text(BlockKind::title, QStringLiteral("\u2003Ideas\u2028"))}, QStringLiteral("Ideas")},
        {{text(BlockKind::title, QStringLiteral(" ")), text(BlockKind::title, QStringLiteral("Later"))},
         QStringLiteral("Untitled")},
        {{text(BlockKind::paragraph, QStringLiteral("Body")), text(BlockKind::title, QStringLiteral("T"))},
         QStringLiteral("T")},
        {{text(BlockKind::paragraph, QStringLiteral("Body"))}, QStringLiteral("Untitled")},
        {{}, QStringLiteral("Untitled")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportName(c.blocks), c.expected);
}

TEST(NoteExportFileName, StaysOneFileNameInsideTheFolder)
{
    struct Case { QString name; NoteExportFormat format; QString expected; };
    const Case cases[] = {
        {QStringLiteral("Plan"), NoteExportFormat::pdf, QStringLiteral("Plan.pdf")},
        {QStringLiteral("Plan"), NoteExportFormat::word, QStringLiteral("Plan.docx")},
        {QStringLiteral("../../etc/passwd"), NoteExportFormat::pdf, QStringLiteral("-.-etc-passwd.pdf")},
        {QStringLiteral("a/b\\c"), NoteExportFormat::pdf, QStringLiteral("a-b-c.pdf")},
        {QStringLiteral(".."), NoteExportFormat::pdf, QStringLiteral("Untitled.pdf")},
        {QStringLiteral("tab\there\x01"), NoteExportFormat::pdf, QStringLiteral("tab here.pdf")},
        {QStringLiteral("..hidden"), NoteExportFormat::pdf, QStringLiteral("hidden.pdf")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportFileName(c.name, c.format), c.expected) << c.name.toStdString();

    const QString longName = QString(300, QChar(0x00E9)); // two bytes each
    const QString file = exportFileName(longName, NoteExportFormat::pdf);
    EXPECT_LE(file.toUtf8().size(), 255);
    EXPECT_TRUE(file.endsWith(QStringLiteral(".pdf")));
}

TEST(NoteExportFile, WritesIntoANewFolderAndReportsFailures)
{
    QTemporaryDir base;
    const auto path = writeExportFile(QByteArrayLiteral("data"), QStringLiteral("../escape/x"),
                                      NoteExportFormat::word, base.path());
    ASSERT_TRUE(path) << path.error().message.toStdString();
    const QFileInfo info(*path);
    EXPECT_EQ(info.fileName(), QStringLiteral("-escape-x.docx"));
    // One new folder directly under the base, named by a UUID.
    EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
    EXPECT_FALSE(QUuid::fromString(info.dir().dirName()).isNull());
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("data"));

    // A base that is a file cannot hold a folder.
    const QString blocker = base.filePath(QStringLiteral("plain-file"));
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const auto failed = writeExportFile(QByteArrayLiteral("x"), QStringLiteral("n"),
                                        NoteExportFormat::pdf, blocker);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, NoteExportError::Code::FolderFailed);
}

TEST(NoteExportFormat, TypesExtensionsAndData)
{
    EXPECT_EQ(exportContentType(NoteExportFormat::pdf), QStringLiteral("application/pdf"));
    EXPECT_EQ(exportFileExtension(NoteExportFormat::word), QStringLiteral("docx"));
    const std::vector<Block> blocks = {text(BlockKind::title, QStringLiteral("Hello")),
                                       text(BlockKind::paragraph, QStringLiteral("World"))};
    const auto pdf = exportData(NoteExportFormat::pdf, blocks);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    const auto word = exportData(NoteExportFormat::word, blocks);
    ASSERT_TRUE(word);
    EXPECT_TRUE(word->startsWith("PK"));

    NoteExportPageSetup tiny;
    tiny.paper = QPageSize(QSizeF(100, 100), QPageSize::Point);
    const auto failed = exportData(NoteExportFormat::pdf, blocks, tiny);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, NoteExportError::Code::PageTooSmall);
}

} // namespace noteexport_test
