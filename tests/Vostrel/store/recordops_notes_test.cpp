#include "recordops_fixture.h"

#include "NoteEditor/store/notestore.h"
#include "Vostrel/agents/agent.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/store/datanotestorage.h"
#include "Vostrel/store/notefileservice.h"
#include "platform/uuid.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

// Files under a folder of the test; "downloads" come from `remote` (reference -> bytes).
class FolderNoteFiles : public NoteFileService
{
public:
    explicit FolderNoteFiles(QString root) : m_root(std::move(root)) {}

    QString localFilePath(const Attachment &attachment) const override
    {
        if (attachment.url().isLocalFile())
            return attachment.url().toLocalFile();
        return QDir(m_root).filePath(localRelativePath(attachment));
    }
    std::optional<Attachment> stageFile(const QString &localPath, const QString &workspaceId) override
    {
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QUrl url(QStringLiteral("storage://files/workspaces/%1/notes/%2").arg(workspaceId, QFileInfo(localPath).fileName()));
        return Attachment(QFileInfo(localPath).fileName(), url);
    }
    void downloadAttachment(const Attachment &attachment, QObject *context, DownloadDone done) override
    {
        const QString path = localFilePath(attachment);
        const std::optional<QByteArray> bytes = remote.contains(attachment.url().toString())
                                                    ? std::optional<QByteArray>(remote.value(attachment.url().toString()))
                                                    : std::nullopt;
        QTimer::singleShot(0, context, [path, bytes, done] {
            if (!bytes)
                return done(std::unexpected(QStringLiteral("The file is not in storage.")));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(*bytes);
            done(path);
        });
    }
    void quickLook(const QUrl &url, const QList<QUrl> &urls) override { shown.append({url, urls}); }

    // Puts a stored image's local copy on disk.
    void putLocal(const QString &alt, const QString &reference, const QByteArray &bytes)
    {
        const QString path = localFilePath(Attachment(alt, QUrl(reference)));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QHash<QString, QByteArray> remote;
    QList<std::pair<QUrl, QList<QUrl>>> shown;

private:
    QString m_root;
};

class NoteOpsTest : public RecordOpsFixture
{
protected:
    void SetUp() override
    {
        RecordOpsFixture::SetUp();
        storage = std::make_unique<DataNoteStorage>(*manager);
        store = std::make_unique<NoteEditor::NoteStore>(*storage);
        manager->setNoteStore(store.get());
        files = std::make_unique<FolderNoteFiles>(folder.filePath(QStringLiteral("files")));
        manager->setNoteFiles(files.get());
    }
    void TearDown() override
    {
        manager->setNoteStore(nullptr);
        store.reset();
        RecordOpsFixture::TearDown();
    }

    Note *page(const QString &markdown, std::optional<QUuid> parent = std::nullopt)
    {
        clock->advance(std::chrono::milliseconds(2));
        return manager->findNote(store->create(markdown, parent));
    }

    static QUuid uuid(const Note *note) { return *NoteEditor::noteIdFromText(note->id()); }

    std::unique_ptr<DataNoteStorage> storage;
    std::unique_ptr<NoteEditor::NoteStore> store;
    std::unique_ptr<FolderNoteFiles> files;
};

TEST_F(NoteOpsTest, FirstSaveMakesOneRecordWrittenWholeUnderItsLowerCaseId)
{
    const QUuid id = store->create(QStringLiteral("# Hello\nworld"));
    ASSERT_EQ(manager->allNotes().size(), 1);
    Note *note = manager->findNote(id);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->id(), id.toString(QUuid::WithoutBraces).toLower());
    EXPECT_EQ(note->title(), QStringLiteral("Hello"));
    EXPECT_EQ(note->workspaceId(), workspace->id());
    flush();
    const auto stored = rows(QStringLiteral("SELECT title, markdown, rank FROM notes WHERE id = ?"), {note->id()});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(QStringLiteral("title")).toString(), QStringLiteral("Hello"));
    EXPECT_EQ(stored.first().value(QStringLiteral("markdown")).toString(), note->markdown());
    EXPECT_EQ(stored.first().value(QStringLiteral("rank")).toString(), note->rank());

    manager->removeNoteRecord(id);
    const auto stamped = note->deletedAt();
    clock->advance(std::chrono::seconds(3));
    manager->removeNoteRecord(id);
    EXPECT_EQ(note->deletedAt(), stamped);
    EXPECT_TRUE(manager->allNotes().isEmpty());
}

TEST_F(NoteOpsTest, NewPagesFromTextAndSubpages)
{
    List *list = nullptr;
    {
        DataManager::NewList values;
        values.id = Platform::newUuidString();
        values.title = QStringLiteral("Reading");
        list = manager->createList(values);
    }
    played.clear();
    struct Case
    {
        QString text;
        QString title;
        QString markdown;
    };
    const QList<Case> cases{
        {QStringLiteral("# One line"), QStringLiteral("One line"), QStringLiteral("# One line\n")},
        {QStringLiteral("  Title\nbody text\nmore "), QStringLiteral("Title"), QStringLiteral("# Title\nbody text\nmore")},
        {QStringLiteral("# # Twice"), QStringLiteral("# Twice"), QStringLiteral("# # Twice\n")},
    };
    for (const Case &c : cases) {
        const QSet<QString> before(manager->allNotes().keyBegin(), manager->allNotes().keyEnd());
        manager->createNote(c.text, list);
        Note *made = nullptr;
        for (Note *note : manager->allNotes()) {
            if (!before.contains(note->id()))
                made = note;
        }
        ASSERT_NE(made, nullptr) << c.text.toStdString();
        EXPECT_EQ(made->title(), c.title);
        EXPECT_TRUE(store->markdown(uuid(made))->startsWith(c.markdown)) << store->markdown(uuid(made))->toStdString();
        EXPECT_EQ(made->listId(), list->id());
    }
    manager->createNote(QStringLiteral(" \n "), list);
    EXPECT_EQ(manager->allNotes().size(), 3);
    ASSERT_EQ(played.size(), 3);
    for (const QString &sound : std::as_const(played))
        EXPECT_TRUE(sound.startsWith(QStringLiteral("page_create_0"))) << sound.toStdString();

    Note *parent = manager->allNotes().begin().value();
    const std::optional<QUuid> sub = storage->createPage(QStringLiteral("Child"), std::nullopt, uuid(parent));
    ASSERT_TRUE(sub);
    Note *child = manager->findNote(*sub);
    EXPECT_EQ(child->parentId(), parent->id());
    EXPECT_FALSE(child->listId());
    EXPECT_EQ(manager->listOfNote(*sub), list);
    list->setArchivedAt(clock->now());
    EXPECT_EQ(manager->listOfNote(*sub), list);
}

TEST_F(NoteOpsTest, ASubpageIsStoredWithExactlyTheTitleLineAndItsBody)
{
    Note *parent = page(QStringLiteral("# Parent\n"));
    struct Case
    {
        QString title;
        std::optional<QString> body;
        QString markdown;
    };
    const QList<Case> cases{
        {QStringLiteral("Child"), std::nullopt, QStringLiteral("# Child\n")},
        {QStringLiteral("Child"), QString(), QStringLiteral("# Child\n")},
        {QStringLiteral("Plan"), QStringLiteral("First step\n- one\n- two\n"), QStringLiteral("# Plan\nFirst step\n- one\n- two\n")},
    };
    for (const Case &c : cases) {
        const std::optional<QUuid> sub = storage->createPage(c.title, c.body, uuid(parent));
        ASSERT_TRUE(sub);
        Note *child = manager->findNote(*sub);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->markdown().toStdString(), c.markdown.toStdString());
        EXPECT_EQ(store->markdown(*sub), c.markdown);
        flush();
        const auto stored = rows(QStringLiteral("SELECT markdown FROM notes WHERE id = ?"), {child->id()});
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.first().value(QStringLiteral("markdown")).toString().toStdString(), c.markdown.toStdString());
    }
}

TEST_F(NoteOpsTest, DeletingATreeIsOneUndoAndTheRedoGoesThroughItsHead)
{
    Note *top = page(QStringLiteral("# Top\n"));
    Note *middle = page(QStringLiteral("# Middle\n"), uuid(top));
    Note *bottom = page(QStringLiteral("# Bottom\n"), uuid(middle));
    Note *other = page(QStringLiteral("# Other\n"));
    endTurn();
    undo.removeAllActions();

    manager->deleteNotes({top});
    endTurn();
    EXPECT_EQ(manager->allNotes().size(), 1);
    for (const Note *note : {top, middle, bottom})
        EXPECT_TRUE(note->deletedAt()) << note->title().toStdString();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Note(s)"));
    undo.undo();
    EXPECT_EQ(manager->allNotes().size(), 4);
    EXPECT_FALSE(bottom->deletedAt());
    EXPECT_TRUE(store->summary(uuid(bottom)).has_value());
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Restore Note(s)"));
    undo.redo();
    EXPECT_EQ(manager->allNotes().size(), 1);
    EXPECT_EQ(manager->allNotes().begin().value(), other);
    flush();
    EXPECT_EQ(count(QStringLiteral("notes"), QStringLiteral("deleted_at IS NOT NULL")), 3);

    manager->deleteNotes({});
    endTurn();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Note(s)"));
}

TEST_F(NoteOpsTest, DuplicatesPointTheirLinksAtTheCopiedSubpages)
{
    Note *source = page(QStringLiteral("# Source\n"));
    Note *child = page(QStringLiteral("# Child\ntext"), uuid(source));
    store->link(uuid(child), uuid(source), NoteEditor::NoteStore::LinkPosition::bottom());
    ASSERT_TRUE(source->markdown().contains(uuid(child).toString(QUuid::WithoutBraces), Qt::CaseInsensitive));

    Note *copy = manager->duplicateNote(*source, std::nullopt);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    Note *childCopy = nullptr;
    for (Note *note : manager->allNotes()) {
        if (note->parentId() == copy->id())
            childCopy = note;
    }
    ASSERT_NE(childCopy, nullptr);
    EXPECT_EQ(childCopy->title(), QStringLiteral("Child"));
    EXPECT_TRUE(copy->markdown().contains(uuid(childCopy).toString(QUuid::WithoutBraces), Qt::CaseInsensitive));
    EXPECT_FALSE(copy->markdown().contains(uuid(child).toString(QUuid::WithoutBraces), Qt::CaseInsensitive));
}

TEST_F(NoteOpsTest, GroupsItemsAndThePickerTarget)
{
    DataManager::NewList values;
    values.id = Platform::newUuidString();
    values.title = QStringLiteral("Books");
    List *books = manager->createList(values);
    EXPECT_TRUE(manager->allNoteGroups().isEmpty());
    Note *filed = page(QStringLiteral("# Filed\n"));
    filed->setListId(books->id());
    Note *alsoFiled = page(QStringLiteral("# Also\n"));
    alsoFiled->setListId(books->id());
    const auto onlyList = manager->allNoteGroups();
    ASSERT_EQ(onlyList.size(), 1);
    EXPECT_EQ(onlyList.first().first, ItemCollection::list(books));
    EXPECT_EQ(onlyList.first().second, (QList<Note *>{alsoFiled, filed}));
    Note *loose = page(QStringLiteral("# Loose\n"));
    EXPECT_EQ(manager->noteGroups(ItemCollection::inbox()).first().second, (QList<Note *>{loose}));
    EXPECT_EQ(manager->noteGroups(ItemCollection::notes()).size(), 2);
    EXPECT_TRUE(manager->noteGroups(ItemCollection::tasks()).isEmpty());

    EXPECT_EQ(manager->listPickerTarget({filed, alsoFiled}, {}).selectionList(), books);
    EXPECT_EQ(manager->listPickerTarget({filed, loose}, {}).selectionList(), nullptr);

    const QList<NoteItem> items = manager->noteItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.first().location, QStringLiteral("Notes"));
}

TEST_F(NoteOpsTest, MentionsKeepTheirSections)
{
    DataManager::NewAgent values;
    values.name = QStringLiteral("Aria");
    manager->createAgent(values);
    Note *note = page(QStringLiteral("# Aria's notes\n"));
    const QList<NoteEditor::NoteMention> mentions = storage->mentionCandidates(QStringLiteral("aria"));
    ASSERT_EQ(mentions.size(), 2);
    EXPECT_EQ(mentions.at(0).section(), QStringLiteral("Agents"));
    EXPECT_TRUE(std::holds_alternative<QImage>(mentions.at(0).icon()));
    EXPECT_EQ(mentions.at(1).section(), QStringLiteral("Notes"));
    EXPECT_EQ(std::get<QUuid>(mentions.at(1).icon()), uuid(note));

    const Mention odd{MentionKind::note, QStringLiteral("not-a-uuid"), QStringLiteral("Odd")};
    const NoteEditor::NoteMention mapped = manager->noteMention(odd);
    EXPECT_EQ(mapped.section(), QStringLiteral("Notes"));
    EXPECT_TRUE(std::holds_alternative<QImage>(mapped.icon()));
    EXPECT_EQ(manager->noteMention(Mention{MentionKind::member, QStringLiteral("u"), QStringLiteral("Ann")}).section(),
              QStringLiteral("Members"));
}

TEST_F(NoteOpsTest, FilesResolveAtOnceAfterADownloadOrAnswerTheFailure)
{
    const QString onDisk = QStringLiteral("storage://files/workspaces/w/notes/abc123.png");
    files->putLocal(QStringLiteral("Cat"), onDisk, "png");
    std::optional<QUrl> answer;
    storage->resolveFile(QUrl(onDisk), QStringLiteral("Cat"), [&](const QUrl &url) { answer = url; });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(QFile::exists(answer->toLocalFile()));

    const QString remote = QStringLiteral("storage://files/workspaces/w/notes/def456.png");
    files->remote.insert(remote, "remote");
    std::optional<QUrl> fetched;
    storage->resolveFile(QUrl(remote), QStringLiteral("Dog"), [&](const QUrl &url) { fetched = url; });
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(wait(fetched).isLocalFile());

    std::optional<QUrl> missing;
    storage->resolveFile(QUrl(QStringLiteral("storage://files/workspaces/w/notes/gone.png")), QStringLiteral("Gone"),
                         [&](const QUrl &url) { missing = url; });
    EXPECT_TRUE(wait(missing).isEmpty());

    workspaces.setActiveWorkspace(nullptr);
    QFile picked(folder.filePath(QStringLiteral("picked.txt")));
    ASSERT_TRUE(picked.open(QIODevice::WriteOnly));
    picked.close();
    EXPECT_FALSE(storage->importFile(QUrl::fromLocalFile(picked.fileName())));
    workspaces.setActiveWorkspace(workspace);
    EXPECT_TRUE(storage->importFile(QUrl::fromLocalFile(picked.fileName()))->toString().startsWith(QStringLiteral("storage://")));
}

TEST_F(NoteOpsTest, ExportWritesPackagesOnlyForRealIdsWithOneFilePerImage)
{
    const QString first = QStringLiteral("storage://files/workspaces/w/notes/aaa111.png");
    const QString second = QStringLiteral("storage://files/workspaces/w/notes/bbb222.png");
    const QString absent = QStringLiteral("storage://files/workspaces/w/notes/ccc333.png");
    files->putLocal(QStringLiteral("Chart"), first, "first image");
    files->putLocal(QStringLiteral("Chart"), second, "second image");
    Note *note = page(QStringLiteral("# Q3: in/out\n![Chart](%1)\n![Chart](%2)\n![Chart](%1)\n![Missing](%3)\n![odd]alt](%1)\n")
                          .arg(first, second, absent));
    ASSERT_TRUE(note->markdown().contains(first)) << note->markdown().toStdString();
    const auto exported = manager->exportNoteForQuickLook(*note);
    ASSERT_TRUE(exported.has_value()) << exported.error().message.toStdString();
    EXPECT_EQ(QFileInfo(*exported).fileName(), QStringLiteral("Q3- in-out.vostrelnote"));
    EXPECT_EQ(QFileInfo(*exported).dir().dirName(), note->id());
    QFile text(QDir(*exported).filePath(QStringLiteral("text.md")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString markdown = QString::fromUtf8(text.readAll());
    const QStringList copies = QDir(*exported).entryList({QStringLiteral("Chart*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(copies.size(), 2);
    QSet<QByteArray> contents;
    for (const QString &copy : copies) {
        QFile file(QDir(*exported).filePath(copy));
        file.open(QIODevice::ReadOnly);
        contents.insert(file.readAll());
        EXPECT_TRUE(markdown.contains(QUrl::fromLocalFile(QDir(*exported).filePath(copy)).toString()));
    }
    EXPECT_EQ(contents, (QSet<QByteArray>{"first image", "second image"}));
    EXPECT_FALSE(markdown.contains(first));
    EXPECT_TRUE(markdown.contains(absent));

    // Again: only the new package is left in the note's folder.
    note->setTitle(QString());
    const auto again = manager->exportNoteForQuickLook(*note);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(QFileInfo(*again).fileName(), QStringLiteral("Untitled.vostrelnote"));
    EXPECT_EQ(QFileInfo(*again).dir().entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Untitled.vostrelnote"}));

    // Ids that are not note ids never name a folder.
    QDir temp = QDir::temp();
    const QString sentinel = QStringLiteral("recordops-sentinel-%1").arg(Platform::newUuidString());
    ASSERT_TRUE(temp.mkdir(sentinel));
    for (const QString &bad : QStringList{QString(), QStringLiteral("../") + sentinel, sentinel}) {
        Note outsider(std::nullopt, std::nullopt, QStringLiteral("x"), QStringLiteral("# x\n"));
        outsider.setId(bad);
        const auto refused = manager->exportNoteForQuickLook(outsider);
        ASSERT_FALSE(refused.has_value()) << bad.toStdString();
        EXPECT_EQ(refused.error().code, RecordOperationError::Code::invalidInput);
    }
    EXPECT_TRUE(temp.exists(sentinel));
    temp.rmdir(sentinel);

    Note *shown = page(QStringLiteral("# Shown\n"));
    manager->quickLookNotes({note, shown}, *shown);
    ASSERT_EQ(files->shown.size(), 1);
    EXPECT_EQ(files->shown.first().second.size(), 2);
    Note *elsewhere = page(QStringLiteral("# Elsewhere\n"));
    manager->quickLookNotes({note}, *elsewhere);
    EXPECT_EQ(files->shown.size(), 1);
    QDir(QFileInfo(*again).absolutePath()).removeRecursively();
}

} // namespace
