#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "NoteEditor/store/notestorage.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/records/note.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"

#include <QtCore/QUuid>

using namespace Vostrel;

namespace workspacewatcher_notestore_test {

const QString ws = QStringLiteral("w1");
const QUuid noteId = QUuid::fromString(QStringLiteral("6f1c2a4e-9b1d-4c1e-8a2b-3c4d5e6f7a8b"));

// The host storage the application gives the note store: the data manager's note cache.
class CacheNoteStorage : public NoteEditor::NoteStorage
{
public:
    explicit CacheNoteStorage(DataManager &dm) : m_dm(dm) {}
    QList<NoteEditor::NoteModel *> notes() const override
    {
        QList<NoteEditor::NoteModel *> result;
        for (Note *note : m_dm.allNotes())
            result.append(note);
        return result;
    }
    NoteEditor::NoteModel *note(const QUuid &id) const override
    {
        return m_dm.note(id.toString(QUuid::WithoutBraces));
    }
    NoteEditor::NoteModel *makeNote(const QUuid &) override { return nullptr; }
    void deleteNote(const QUuid &) override {}
    std::optional<QUuid> createPage(const QString &, const std::optional<QString> &, const std::optional<QUuid> &) override
    {
        return std::nullopt;
    }
    QList<NoteEditor::NoteMention> mentionCandidates(const QString &) override { return {}; }
    std::optional<QUrl> importFile(const QUrl &) override { return std::nullopt; }
    void quickLook(const QUrl &, const QList<QUrl> &) override {}
    void resolveFile(const QUrl &, const QString &, std::function<void(const QUrl &)>) override {}

private:
    DataManager &m_dm;
};

class NoteStoreWatchTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        users.setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt});
        dm.setUserManager(&users);
        dm.setFeatureManager(&features);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.disconnect();
        dm.setNoteStore(nullptr);
        SyncStoreFixture::TearDown();
    }

    UserManager users;
    FeatureManager features;
    DataManager dm;
    SyncManager sync;
};

TEST_F(NoteStoreWatchTest, NoteStoreFollowsEveryMergeOfNotes)
{
    CacheNoteStorage storage(dm);
    NoteEditor::NoteStore store(storage);
    dm.setNoteStore(&store);
    ASSERT_TRUE(store.allSummaries().empty());

    execute(QStringLiteral("INSERT INTO notes (id, workspace_id, title, markdown) VALUES (?, ?, 'Plan', '# Plan\nfirst')"),
            {noteId.toString(QUuid::WithoutBraces), ws});
    sync.watchWorkspace(ws);
    settle();
    ASSERT_EQ(store.allSummaries().size(), 1u);
    EXPECT_EQ(store.markdown(noteId), QStringLiteral("# Plan\nfirst"));
    const int revision = store.revision(noteId);

    execute(QStringLiteral("UPDATE notes SET markdown = '# Plan\nsecond' WHERE id = ?"),
            {noteId.toString(QUuid::WithoutBraces)});
    completeSync(1);
    settle();
    EXPECT_EQ(store.markdown(noteId), QStringLiteral("# Plan\nsecond"));
    EXPECT_GT(store.revision(noteId), revision);
}

} // namespace workspacewatcher_notestore_test
