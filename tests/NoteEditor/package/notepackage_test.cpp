#include "NoteEditor/package/notepackage.h"

#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <gtest/gtest.h>

using NoteEditor::NotePackage;
using NoteEditor::NotePackageError;

namespace {

const QString noteId = QStringLiteral("6f1c2a9e-3b4d-4c5e-8f70-112233445566");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class NotePackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(store.isValid());
        root = QFileInfo(temp.path()).canonicalFilePath();
    }

    // A file store that knows storage URLs by their path.
    NotePackage::StorageFileResolver resolver()
    {
        return [this](const QUrl &url, const QString &) -> std::optional<QString> {
            ++resolved;
            const QString path = store.filePath(url.path(QUrl::FullyDecoded).mid(1));
            return QFileInfo::exists(path) ? std::optional(path) : std::nullopt;
        };
    }

    QTemporaryDir temp;
    QTemporaryDir store;
    QString root;
    int resolved = 0;
};

} // namespace

TEST(NotePackageName, TitlesBecomeOneFolderName)
{
    struct Case
    {
        QString title;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("a/b: c"), QStringLiteral("a-b- c.vostrelnote")},
        {QStringLiteral("x\\y"), QStringLiteral("x-y.vostrelnote")},
        {QString(), QStringLiteral("Untitled.vostrelnote")},
        {QStringLiteral(".."), QStringLiteral("...vostrelnote")},
        {QStringLiteral("../../etc"), QStringLiteral("..-..-etc.vostrelnote")},
        {QStringLiteral("tab\there\nnul") + QChar(0) , QStringLiteral("tabherenul.vostrelnote")},
        {QString(QChar(0x01)), QStringLiteral("Untitled.vostrelnote")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NotePackage::folderName(c.title), c.name) << c.title.toStdString();
}

TEST_F(NotePackageTest, NoteWithoutPicturesHoldsOnlyItsMarkdown)
{
    const QString markdown = QStringLiteral("# Shopping\n- milk\n- [x] bread \u00E9\n");
    auto path = NotePackage::write(noteId, QStringLiteral("Shopping"), markdown, resolver(), temp.path());
    ASSERT_TRUE(path.has_value()) << path.error().message.toStdString();
    EXPECT_EQ(*path, root + u'/' + noteId + QStringLiteral("/Shopping.vostrelnote"));
    EXPECT_EQ(QDir(*path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("text.md")});
    EXPECT_EQ(readAll(*path + QStringLiteral("/text.md")), markdown.toUtf8());
    EXPECT_EQ(resolved, 0);
}

TEST_F(NotePackageTest, WritingAgainReplacesTheEarlierPackage)
{
    auto first = NotePackage::write(noteId, QStringLiteral("N"), QStringLiteral("# N\nold\n"), resolver(), temp.path());
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(writeFile(*first + QStringLiteral("/stale.png"), "x"));
    auto second = NotePackage::write(noteId, QStringLiteral("N"), QStringLiteral("# N\nnew\n"), resolver(), temp.path());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*first, *second);
    EXPECT_FALSE(QFileInfo::exists(*second + QStringLiteral("/stale.png")));
    EXPECT_EQ(readAll(*second + QStringLiteral("/text.md")), QByteArray("# N\nnew\n"));
}

TEST_F(NotePackageTest, StoragePicturesAreCopiedAndOnlyWholeTargetsRewritten)
{
    ASSERT_TRUE(writeFile(store.filePath(QStringLiteral("cat.png")), "cat bytes"));
    ASSERT_TRUE(writeFile(store.filePath(QStringLiteral("cat (1).png")), "other"));
    const QString markdown = QStringLiteral(
        "# Pets\n"
        "![cat](<storage://files/cat.png> \"fill\")\n"
        "Text that mentions storage://files/cat.png stays as written.\n"
        "![cat again](storage://files/cat.png)\n"
        "![longer](<storage://files/cat.png2>)\n"
        "![missing](<storage://files/gone.png>)\n"
        "![web](<https://example.com/cat.png>)\n"
        "![paren](<storage://files/cat%20%281%29.png>)\n");
    auto path = NotePackage::write(noteId, QStringLiteral("Pets"), markdown, resolver(), temp.path());
    ASSERT_TRUE(path.has_value());
    const QString copy = QUrl::fromLocalFile(*path + QStringLiteral("/cat.png")).toString(QUrl::FullyEncoded);
    const QString copy2 = QUrl::fromLocalFile(*path + QStringLiteral("/cat (1).png"))
                              .toString(QUrl::FullyEncoded)
                              .replace(u'(', QStringLiteral("%28"))
                              .replace(u')', QStringLiteral("%29"));
    const QString expected = QStringLiteral(
        "# Pets\n"
        "![cat](<%1> \"fill\")\n"
        "Text that mentions storage://files/cat.png stays as written.\n"
        "![cat again](%1)\n"
        "![longer](<storage://files/cat.png2>)\n"
        "![missing](<storage://files/gone.png>)\n"
        "![web](<https://example.com/cat.png>)\n"
        "![paren](<%2>)\n").arg(copy, copy2);
    EXPECT_EQ(QString::fromUtf8(readAll(*path + QStringLiteral("/text.md"))), expected);
    EXPECT_EQ(readAll(*path + QStringLiteral("/cat.png")), QByteArray("cat bytes"));
    EXPECT_EQ(readAll(*path + QStringLiteral("/cat (1).png")), QByteArray("other"));
    // The rewritten link reads back as the copy inside the package.
    const auto links = NotePackage::mediaLinks(expected);
    ASSERT_EQ(links.size(), 6u);
    auto inside = NotePackage::resolveFile(*path, QUrl(links[5].urlText));
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(*inside, *path + QStringLiteral("/cat (1).png"));
}

TEST(NotePackageLinks, PictureLinksOfTheMediaForm)
{
    struct Case
    {
        QString text;
        QStringList urls;
        QStringList names;
    };
    const Case cases[] = {
        {QStringLiteral("![a](<u1>)![b\\]c](u2 \"t\")"), {QStringLiteral("u1"), QStringLiteral("u2")},
         {QStringLiteral("a"), QStringLiteral("b]c")}},
        {QStringLiteral("![a](<>)![b](x y)"), {}, {}},
        {QStringLiteral("![a\nb](u)"), {}, {}},
        {QStringLiteral("![![inner](u)"), {QStringLiteral("u")}, {QStringLiteral("![inner")}},
        {QStringLiteral("[not](u) ![x](u3 \"unclosed)"), {}, {}},
        {QString(50000, u'[').prepend(u'!'), {}, {}},
    };
    for (const Case &c : cases) {
        QStringList urls, names;
        for (const auto &link : NotePackage::mediaLinks(c.text)) {
            urls << link.urlText;
            names << link.name;
            EXPECT_EQ(c.text.mid(link.urlStart, link.urlLength), link.urlText);
        }
        EXPECT_EQ(urls, c.urls) << c.text.left(80).toStdString();
        EXPECT_EQ(names, c.names) << c.text.left(80).toStdString();
    }
}

TEST_F(NotePackageTest, RefusesIdsThatAreNoFolderName)
{
    for (const QString &id : {QStringLiteral("../escape"), QStringLiteral("a/b"), QString(), QStringLiteral("..")}) {
        auto path = NotePackage::write(id, QStringLiteral("T"), QStringLiteral("# T\n"), resolver(), temp.path());
        ASSERT_FALSE(path.has_value()) << id.toStdString();
        EXPECT_EQ(path.error().code, NotePackageError::Code::InvalidNoteId);
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(NotePackageTest, ALinkInTheWayIsRemovedNotFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("precious.txt")), "keep me"));
    ASSERT_TRUE(QDir().mkpath(temp.filePath(noteId)));
    const QString packagePath = temp.filePath(noteId + QStringLiteral("/N.vostrelnote"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), packagePath));
    auto path = NotePackage::write(noteId, QStringLiteral("N"), QStringLiteral("# N\n"), resolver(), temp.path());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(readAll(elsewhere.filePath(QStringLiteral("precious.txt"))), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(*path).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("text.md"))));

    // An id folder that leads elsewhere is refused rather than written through.
    const QString otherId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QFile::link(elsewhere.path(), temp.filePath(otherId)));
    auto refused = NotePackage::write(otherId, QStringLiteral("N"), QStringLiteral("# N\n"), resolver(), temp.path());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, NotePackageError::Code::CannotCreateFolder);
}

TEST_F(NotePackageTest, UnwritableFolderGivesNoPackage)
{
    ASSERT_TRUE(writeFile(temp.filePath(noteId), "a file where the folder should be"));
    auto path = NotePackage::write(noteId, QStringLiteral("N"), QStringLiteral("# N\n"), resolver(), temp.path());
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(path.error().code, NotePackageError::Code::CannotCreateFolder);
}

TEST_F(NotePackageTest, ReadsTheNoteBackWithItsIdFromTheParentFolder)
{
    Platform::ScopedManualClock clock(Platform::Date::fromSecondsSinceEpoch(1'700'000'000));
    const QString markdown = QStringLiteral("# Title\nbody\n");
    auto path = NotePackage::write(noteId, QStringLiteral("Title"), markdown, resolver(), temp.path());
    ASSERT_TRUE(path.has_value());
    auto note = NotePackage::read(*path);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->id, noteId.toUpper());
    EXPECT_FALSE(note->parentId);
    EXPECT_TRUE(note->title.isEmpty());
    EXPECT_EQ(note->markdown, markdown);
    EXPECT_EQ(note->updatedAt, Platform::Date::fromSecondsSinceEpoch(1'700'000'000));
    EXPECT_EQ(NotePackage::indexOfNote({QStringLiteral("/x/other/A.vostrelnote"), *path}, noteId), 1);
    EXPECT_FALSE(NotePackage::indexOfNote({QStringLiteral("/x/other/A.vostrelnote")}, noteId));

    // A package whose parent folder is no UUID still reads, under a new id each time.
    const QString loose = temp.filePath(QStringLiteral("loose/Any.vostrelnote"));
    ASSERT_TRUE(QDir().mkpath(loose));
    ASSERT_TRUE(writeFile(loose + QStringLiteral("/text.md"), "# Any\n"));
    auto first = NotePackage::read(loose);
    auto second = NotePackage::read(loose);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(QUuid::fromString(first->id).isNull());
    EXPECT_EQ(first->id, first->id.toUpper());
    EXPECT_NE(first->id, second->id);
}

TEST_F(NotePackageTest, UnreadableTextFailsTheRead)
{
    const QString package = temp.filePath(noteId + QStringLiteral("/Bad.vostrelnote"));
    ASSERT_TRUE(QDir().mkpath(package));
    auto missing = NotePackage::read(package);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, NotePackageError::Code::CannotReadText);
    ASSERT_TRUE(writeFile(package + QStringLiteral("/text.md"), QByteArray("# ok \xC3\x28 bad")));
    auto notUtf8 = NotePackage::read(package);
    ASSERT_FALSE(notUtf8.has_value());
    EXPECT_EQ(notUtf8.error().code, NotePackageError::Code::CannotReadText);
}

TEST_F(NotePackageTest, PreviewReadsOnlyFilesInsideThePackage)
{
    const QString package = temp.filePath(noteId + QStringLiteral("/P.vostrelnote"));
    ASSERT_TRUE(QDir().mkpath(package + QStringLiteral("/sub")));
    ASSERT_TRUE(writeFile(package + QStringLiteral("/in.png"), "in"));
    ASSERT_TRUE(writeFile(package + QStringLiteral("/sub/deep.png"), "deep"));
    ASSERT_TRUE(writeFile(temp.filePath(QStringLiteral("secret.txt")), "secret"));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("secret.txt")), package + QStringLiteral("/link.png")));
    ASSERT_TRUE(QFile::link(package + QStringLiteral("/in.png"), package + QStringLiteral("/alias.png")));
    const QString canonicalPackage = QFileInfo(package).canonicalFilePath();

    using Code = NotePackageError::Code;
    struct Case
    {
        const char *what;
        QUrl link;
        std::optional<Code> error;
        QString path;
    };
    const Case cases[] = {
        {"file URL inside", QUrl::fromLocalFile(package + QStringLiteral("/in.png")), {}, canonicalPackage + QStringLiteral("/in.png")},
        {"relative path", QUrl(QStringLiteral("sub/deep.png")), {}, canonicalPackage + QStringLiteral("/sub/deep.png")},
        {"link to a file inside", QUrl(QStringLiteral("alias.png")), {}, canonicalPackage + QStringLiteral("/in.png")},
        {"climbing out", QUrl(QStringLiteral("../../secret.txt")), Code::OutsidePackage, {}},
        {"climbing out and back", QUrl::fromLocalFile(package + QStringLiteral("/sub/../in.png")), Code::OutsidePackage, {}},
        {"absolute file outside", QUrl::fromLocalFile(temp.filePath(QStringLiteral("secret.txt"))), Code::OutsidePackage, {}},
        {"absolute path without scheme", QUrl(temp.filePath(QStringLiteral("secret.txt"))), Code::OutsidePackage, {}},
        {"symbolic link out", QUrl(QStringLiteral("link.png")), Code::OutsidePackage, {}},
        {"the package itself", QUrl::fromLocalFile(package), Code::OutsidePackage, {}},
        {"web", QUrl(QStringLiteral("https://example.com/a.png")), Code::OutsidePackage, {}},
        {"missing", QUrl(QStringLiteral("nothing.png")), Code::MissingFile, {}},
    };
    for (const Case &c : cases) {
        auto resolved = NotePackage::resolveFile(package, c.link);
        ASSERT_EQ(resolved.has_value(), !c.error.has_value()) << c.what;
        if (c.error)
            EXPECT_EQ(resolved.error().code, *c.error) << c.what;
        else
            EXPECT_EQ(*resolved, c.path) << c.what;
    }

    // Reading the package empties picture links that lead out of it and keeps the others.
    const QString inside = QUrl::fromLocalFile(package + QStringLiteral("/in.png")).toString();
    const QString outside = QUrl::fromLocalFile(temp.filePath(QStringLiteral("secret.txt"))).toString();
    ASSERT_TRUE(writeFile(package + QStringLiteral("/text.md"),
                          QStringLiteral("# P\n![in](<%1>)\n![out](<%2>)\n![sym](<link.png>)\n![web](<https://x.org/a.png>)\n")
                              .arg(inside, outside).toUtf8()));
    auto note = NotePackage::read(package);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->markdown,
              QStringLiteral("# P\n![in](<%1>)\n![out](<>)\n![sym](<>)\n![web](<https://x.org/a.png>)\n").arg(inside));
}
