#include "NoteEditor/export/ziparchivewriter.h"
#include "tests/NoteEditor/export/zipreader.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using NoteEditor::ZipArchiveWriter;
using NoteEditor::ZipError;

namespace {

QByteArray archiveOf(const ZipArchiveWriter &writer)
{
    auto data = writer.archiveData();
    EXPECT_TRUE(data.has_value()) << (data ? "" : data.error().message.toStdString());
    return data.value_or(QByteArray());
}

} // namespace

TEST(ZipArchiveWriter, CrcMatchesKnownValues)
{
    const ZipArchiveWriter writer;
    struct Case { QByteArray bytes; std::uint32_t crc; };
    const Case cases[] = {
        {QByteArray(), 0u},
        {QByteArray("a"), 0xE8B7BE43u},
        {QByteArray("123456789"), 0xCBF43926u},
        {QByteArray("The quick brown fox jumps over the lazy dog"), 0x414FA339u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writer.crc32(c.bytes), c.crc) << c.bytes.toStdString();
    EXPECT_EQ(writer.crcTable()[1], 0x77073096u);
    EXPECT_EQ(writer.crcTable()[255], 0x2D02EF8Du);
}

TEST(ZipArchiveWriter, EmptyArchiveIsTheEndRecordAlone)
{
    const QByteArray zip = archiveOf(ZipArchiveWriter());
    const QByteArray expected = QByteArray::fromHex("504b0506000000000000000000000000000000000000");
    EXPECT_EQ(zip, expected);
}

TEST(ZipArchiveWriter, HeadersCarryTheFixedFieldsAndOffsets)
{
    ZipArchiveWriter writer;
    writer.addText(QStringLiteral("first.txt"), QStringLiteral("hello"));
    writer.addData(QStringLiteral("empty"), QByteArray());
    writer.addText(QStringLiteral("žluťoučký/kůň.xml"), QStringLiteral("<a/>"));
    const QByteArray zip = archiveOf(writer);

    // Local header of the first entry, field by field.
    using ZipTestReader::read16;
    using ZipTestReader::read32;
    EXPECT_EQ(read32(zip, 0), 0x04034B50u);
    EXPECT_EQ(read16(zip, 4), 20);
    EXPECT_EQ(read16(zip, 6), 0x0800);
    EXPECT_EQ(read16(zip, 8), 0);
    EXPECT_EQ(read16(zip, 10), 0);
    EXPECT_EQ(read16(zip, 12), 33);
    EXPECT_EQ(read32(zip, 14), writer.crc32("hello"));
    EXPECT_EQ(read32(zip, 18), 5u);
    EXPECT_EQ(read32(zip, 22), 5u);
    EXPECT_EQ(read16(zip, 26), 9);
    EXPECT_EQ(zip.mid(30, 9), QByteArray("first.txt"));
    EXPECT_EQ(zip.mid(39, 5), QByteArray("hello"));
    // The empty entry follows at once, and the next local header right after its name.
    const qsizetype second = 30 + 9 + 5;
    EXPECT_EQ(read32(zip, second), 0x04034B50u);
    EXPECT_EQ(read32(zip, second + 14), 0u);
    EXPECT_EQ(read32(zip, second + 18), 0u);
    EXPECT_EQ(read32(zip, second + 30 + 5), 0x04034B50u);

    auto members = ZipTestReader::read(zip);
    ASSERT_TRUE(members.has_value()) << members.error().toStdString();
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[1].localHeaderOffset, std::uint32_t(second));
    const ZipTestReader::Member &third = (*members)[2];
    EXPECT_EQ(third.name, QStringLiteral("žluťoučký/kůň.xml"));
    EXPECT_EQ(third.flags, 0x0800);
    EXPECT_EQ(third.date, 33);
    EXPECT_EQ(third.time, 0);
    EXPECT_EQ(third.data, QByteArray("<a/>"));
    // The name length counts UTF-8 bytes, not characters.
    EXPECT_EQ(read16(zip, third.localHeaderOffset + 26),
              QStringLiteral("žluťoučký/kůň.xml").toUtf8().size());
    EXPECT_GT(QStringLiteral("žluťoučký/kůň.xml").toUtf8().size(), 17);
}

TEST(ZipArchiveWriter, StandardReaderListsAndExtractsMembersUnchanged)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char((i * 7919) & 0xFF));
    ZipArchiveWriter writer;
    writer.addText(QStringLiteral("b.txt"), QStringLiteral("second added, first listed? no"));
    writer.addData(QStringLiteral("a/binary.bin"), binary);
    writer.addText(QStringLiteral("c.txt"), QString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("out.zip")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archiveOf(writer));
    file.close();

    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), file.fileName()});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();

    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file.fileName()});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput()),
              QStringLiteral("b.txt\na/binary.bin\nc.txt\n"));

    QProcess extract;
    extract.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file.fileName(),
                                            QStringLiteral("a/binary.bin")});
    ASSERT_TRUE(extract.waitForFinished(30000));
    EXPECT_EQ(extract.readAllStandardOutput(), binary);

    QProcess verbose;
    verbose.start(QStringLiteral("zipinfo"), {QStringLiteral("-T"), file.fileName(),
                                              QStringLiteral("c.txt")});
    ASSERT_TRUE(verbose.waitForFinished(30000));
    // zipinfo -T prints the time as yyyymmdd.hhmmss.
    EXPECT_TRUE(verbose.readAllStandardOutput().contains("19800101.000000"));
}

TEST(ZipArchiveWriter, RefusesWhatDoesNotFitTheFixedFields)
{
    using Size = ZipArchiveWriter::EntrySize;
    struct Case
    {
        const char *what;
        std::vector<Size> sizes;
        std::optional<ZipError::Code> error;
    };
    const std::uint64_t max32 = 0xFFFFFFFFu;
    const Case cases[] = {
        {"fits", {{10, 100}, {20, 0}}, std::nullopt},
        {"longest name", {{65535, 1}}, std::nullopt},
        {"name one byte too long", {{65536, 1}}, ZipError::Code::NameTooLong},
        {"largest member", {{1, max32 - 30 - 1}}, std::nullopt},
        {"member of 2^32 bytes", {{1, max32 + 1}}, ZipError::Code::EntryTooLarge},
        {"second local header beyond 32 bits", {{1, max32 - 10}, {1, 1}},
         ZipError::Code::ArchiveTooLarge},
        {"central directory starts beyond 32 bits", {{1, max32 - 31}, {1, 0}},
         ZipError::Code::ArchiveTooLarge},
        {"directory offset just fits", {{1, max32 - 31}}, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto error = ZipArchiveWriter::checkFits(c.sizes);
        ASSERT_EQ(error.has_value(), c.error.has_value()) << c.what;
        if (error) {
            EXPECT_EQ(error->code, *c.error) << c.what;
            EXPECT_FALSE(error->message.isEmpty()) << c.what;
        }
    }
}

TEST(ZipArchiveWriter, RefusesMoreThan65535EntriesAndLongNames)
{
    ZipArchiveWriter many;
    for (int i = 0; i < 65535; ++i)
        many.addData(QStringLiteral("e"), QByteArray());
    auto fits = many.archiveData();
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(ZipTestReader::read16(*fits, fits->size() - 22 + 8), 65535);
    many.addData(QStringLiteral("one too many"), QByteArray());
    auto refused = many.archiveData();
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, ZipError::Code::TooManyEntries);

    ZipArchiveWriter longName;
    longName.addText(QString(65536, QLatin1Char('n')), QStringLiteral("x"));
    auto tooLong = longName.archiveData();
    ASSERT_FALSE(tooLong.has_value());
    EXPECT_EQ(tooLong.error().code, ZipError::Code::NameTooLong);

    // Multi-byte characters count as their UTF-8 bytes: 21,846 three-byte characters are
    // 65,538 bytes.
    ZipArchiveWriter wide;
    wide.addText(QString(21846, QChar(0x20AC)), QString());
    ASSERT_FALSE(wide.archiveData().has_value());
}
