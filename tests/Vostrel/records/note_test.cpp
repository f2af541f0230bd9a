#include "Vostrel/records/note.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/clock.h"
#include "platform/database.h"

#include <QMimeData>
#include <QSignalSpy>

#include "support/recorddatabase.h"

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

const QString kSchema = QStringLiteral(
    "CREATE TABLE notes (id TEXT PRIMARY KEY, workspace_id TEXT, updated_at TEXT, deleted_at TEXT, "
    "parent_id TEXT, list_id TEXT, title TEXT NOT NULL, markdown TEXT NOT NULL, rank TEXT)");

class NoteDatabase : public RecordTestDatabase
{
public:
    NoteDatabase() : RecordTestDatabase({kSchema}) {}

    using RecordTestDatabase::rows;
    QList<Platform::RowCursor> rows() { return rows(u"SELECT * FROM notes ORDER BY id"_qs); }
};

Platform::RowCursor noteRow(QVariantMap overrides, const QStringList &without = {})
{
    QVariantMap values{
        {u"id"_qs, u"n1"_qs},
        {u"workspace_id"_qs, u"w1"_qs},
        {u"updated_at"_qs, u"2025-03-04T05:06:07.125Z"_qs},
        {u"deleted_at"_qs, QVariant()},
        {u"parent_id"_qs, u"p1"_qs},
        {u"list_id"_qs, u"l1"_qs},
        {u"title"_qs, u"Plan"_qs},
        {u"markdown"_qs, u"# Plan"_qs},
        {u"rank"_qs, u"m"_qs},
    };
    return rowWith(values, overrides, without);
}

class NoteTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
};

} // namespace

TEST_F(NoteTest, NewNoteDefaults)
{
    Note note(u"w1"_qs, std::nullopt, u"Plan"_qs, u"text"_qs);
    EXPECT_EQ(note.id(), note.id().toLower());
    EXPECT_FALSE(QUuid::fromString(note.id()).isNull());
    EXPECT_EQ(note.updatedAt(), clock->now());
    EXPECT_EQ(note.rank().size(), 15);
    EXPECT_FALSE(note.listId().has_value());
    EXPECT_FALSE(note.deletedAt().has_value());
    EXPECT_TRUE(note.autoSaveEnabled());
    EXPECT_FALSE(queuedFields(&note).has_value());
}

TEST_F(NoteTest, DisplayTitle)
{
    const struct
    {
        QString title;
        QString shown;
    } cases[] = {{QString(), u"Untitled"_qs}, {u" "_qs, u" "_qs}, {u"Plan"_qs, u"Plan"_qs}};
    for (const auto &c : cases)
        EXPECT_EQ(Note(std::nullopt, std::nullopt, c.title, QString()).displayTitle(), c.shown);
}

TEST_F(NoteTest, SavedPropertiesQueueTheirField)
{
    const Platform::Date when = Platform::Date::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
    const struct
    {
        const char *field;
        std::function<void(Note &)> change;
        const char *signal;
    } cases[] = {
        {"title", [](Note &n) { n.setTitle(u"Other"_qs); }, SIGNAL(titleChanged())},
        {"markdown", [](Note &n) { n.setMarkdown(u"body"_qs); }, SIGNAL(markdownChanged())},
        {"rank", [](Note &n) { n.setRank(u"b"_qs); }, SIGNAL(rankChanged())},
        {"parentId", [](Note &n) { n.setParentId(u"p"_qs); }, SIGNAL(parentIdChanged())},
        {"listId", [](Note &n) { n.setListId(u"l"_qs); }, SIGNAL(listIdChanged())},
        {"deletedAt", [when](Note &n) { n.setDeletedAt(when); }, SIGNAL(deletedAtChanged())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        const ChangeSet expected(QSet<QString>{QString::fromLatin1(c.field)});
        Note note(u"w1"_qs, std::nullopt, u"Plan"_qs, QString());
        QSignalSpy spy(&note, c.signal);
        c.change(note);
        c.change(note);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(queuedFields(&note), expected);

        Note quiet(u"w1"_qs, std::nullopt, u"Plan"_qs, QString());
        quiet.setAutoSaveEnabled(false);
        c.change(quiet);
        quiet.setAutoSaveEnabled(true);
        EXPECT_FALSE(queuedFields(&quiet).has_value());
    }
}

TEST_F(NoteTest, IdAndUpdateTimeNeverQueue)
{
    Note note(u"w1"_qs, std::nullopt, u"Plan"_qs, QString());
    QSignalSpy updated(&note, &Note::updatedAtChanged);
    note.setId(u"x"_qs);
    note.setUpdatedAt(clock->now().addingSeconds(5));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FALSE(queuedFields(&note).has_value());
}

TEST_F(NoteTest, EditorWritesThroughTheModelInterfaceSaveLikeDirectWrites)
{
    Note note(u"w1"_qs, std::nullopt, u"Plan"_qs, QString());
    NoteEditor::NoteModel &model = note;
    QSignalSpy titles(&note, &Note::titleChanged);
    model.setTitle(u"Draft"_qs);
    model.setMarkdown(u"- item"_qs);
    model.setParentId(u"p1"_qs);
    model.setUpdatedAt(clock->now().addingSeconds(1));
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(model.title(), u"Draft"_qs);
    EXPECT_EQ(model.id(), note.id());
    EXPECT_EQ(queuedFields(&note), ChangeSet(QSet<QString>{u"title"_qs, u"markdown"_qs, u"parentId"_qs}));
}

TEST_F(NoteTest, UpdateValuesCopiesWithoutSavingAndKeepsTheFlag)
{
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        Note cached(u"w1"_qs, std::nullopt, u"Old"_qs, u"old"_qs);
        cached.setAutoSaveEnabled(flag);
        const QString id = cached.id();
        Note fresh(u"w2"_qs, u"p1"_qs, u"New"_qs, u"new"_qs);
        fresh.setAutoSaveEnabled(false);
        fresh.setListId(u"l1"_qs);
        fresh.setDeletedAt(clock->now());
        fresh.setUpdatedAt(clock->now().addingSeconds(60));
        QSignalSpy titles(&cached, &Note::titleChanged);
        QSignalSpy lists(&cached, &Note::listIdChanged);

        cached.updateValues(fresh);
        EXPECT_EQ(cached.title(), u"New"_qs);
        EXPECT_EQ(cached.markdown(), u"new"_qs);
        EXPECT_EQ(cached.parentId(), u"p1"_qs);
        EXPECT_EQ(cached.listId(), u"l1"_qs);
        EXPECT_EQ(cached.rank(), fresh.rank());
        EXPECT_EQ(cached.updatedAt(), fresh.updatedAt());
        EXPECT_EQ(cached.id(), id);
        EXPECT_EQ(cached.workspaceId(), u"w1"_qs);
        EXPECT_FALSE(cached.deletedAt().has_value());
        EXPECT_EQ(titles.count(), 1);
        EXPECT_EQ(lists.count(), 1);
        EXPECT_EQ(cached.autoSaveEnabled(), flag);
        EXPECT_FALSE(queuedFields(&cached).has_value());

        cached.updateValues(fresh); // nothing differs any more
        EXPECT_EQ(titles.count(), 1);
    }
}

TEST_F(NoteTest, EqualityAndHashFollowTheIdAlone)
{
    Note a(u"w1"_qs, std::nullopt, u"A"_qs, QString());
    Note b(u"w1"_qs, std::nullopt, u"B"_qs, QString());
    EXPECT_FALSE(a == b);
    b.setId(a.id());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST_F(NoteTest, ChangeSetsChooseTheWrittenColumns)
{
    Note note(u"w1"_qs, std::nullopt, u"Plan"_qs, u"body"_qs);
    const QStringList everyColumn = {u"deleted_at"_qs, u"list_id"_qs, u"markdown"_qs, u"parent_id"_qs,
                                     u"rank"_qs, u"title"_qs, u"workspace_id"_qs};
    const struct
    {
        const char *name;
        ChangeSet changed;
        QStringList columns;
    } cases[] = {
        {"title", QSet<QString>{u"title"_qs}, {u"title"_qs}},
        {"title and list", QSet<QString>{u"title"_qs, u"listId"_qs}, {u"list_id"_qs, u"title"_qs}},
        {"update time has no column", QSet<QString>{u"updatedAt"_qs}, everyColumn},
        {"whole record", std::nullopt, everyColumn},
        {"empty set", QSet<QString>{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto writes = note.rowWrites(c.changed);
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(writes[0].table, u"notes"_qs);
        EXPECT_EQ(writes[0].id, note.id());
        EXPECT_EQ(writes[0].changes.keys(), c.columns);
        EXPECT_EQ(writes[0].row.size(), 8);
        EXPECT_FALSE(writes[0].row.contains(u"updated_at"_qs));
    }
}

TEST_F(NoteTest, RowReading)
{
    const Platform::Date stored = *Platform::Date::parseISO8601(u"2025-03-04T05:06:07.125Z");
    const struct
    {
        const char *name;
        QVariantMap overrides;
        QStringList without;
        bool reads;
    } cases[] = {
        {"plain", {}, {}, true},
        {"stored deletion time is ignored", {{u"deleted_at"_qs, u"2025-01-01T00:00:00Z"_qs}}, {}, true},
        {"null rank", {{u"rank"_qs, QVariant()}}, {}, true},
        {"null update time", {{u"updated_at"_qs, QVariant()}}, {}, true},
        {"null list", {{u"list_id"_qs, QVariant()}}, {}, true},
        {"no list column", {}, {u"list_id"_qs}, false},
        {"no rank column", {}, {u"rank"_qs}, false},
        {"null title", {{u"title"_qs, QVariant()}}, {}, false},
        {"null markdown", {{u"markdown"_qs, QVariant()}}, {}, false},
        {"null id", {{u"id"_qs, QVariant()}}, {}, false},
        {"bad update time", {{u"updated_at"_qs, u"yesterday"_qs}}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::RowCursor row = noteRow(c.overrides, c.without);
        auto note = Note::fromRow(row);
        ASSERT_EQ(note.has_value(), c.reads);
        if (!c.reads)
            continue;
        const Note &n = **note;
        EXPECT_EQ(n.id(), u"n1"_qs);
        EXPECT_EQ(n.workspaceId(), u"w1"_qs);
        EXPECT_EQ(n.parentId(), u"p1"_qs);
        EXPECT_EQ(n.title(), u"Plan"_qs);
        EXPECT_EQ(n.markdown(), u"# Plan"_qs);
        EXPECT_FALSE(n.deletedAt().has_value());
        EXPECT_EQ(n.listId(), row.value(u"list_id").isNull() ? std::nullopt : std::optional<QString>(u"l1"_qs));
        EXPECT_EQ(n.rank(), row.value(u"rank").isNull() ? QString() : u"m"_qs);
        EXPECT_EQ(n.updatedAt(), row.value(u"updated_at").isNull() ? clock->now() : stored);
        EXPECT_TRUE(n.autoSaveEnabled());
        EXPECT_FALSE(queuedFields(&n).has_value());
    }
}

TEST_F(NoteTest, RowRoundTripThroughSQLite)
{
    NoteDatabase database;
    Note note(u"w1"_qs, u"parent"_qs, u"Plan"_qs, u"# Plan\n\n- one"_qs);
    note.setAutoSaveEnabled(false);
    note.setListId(u"l1"_qs);
    database.apply(note.rowWrites(std::nullopt));
    database.execute(u"UPDATE notes SET updated_at = ?"_qs, {u"2025-03-04T05:06:07.125Z"_qs});

    auto rows = database.rows();
    ASSERT_EQ(rows.size(), 1);
    auto read = Note::fromRow(rows[0]);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    EXPECT_TRUE(**read == note);
    EXPECT_EQ((*read)->parentId(), u"parent"_qs);
    EXPECT_EQ((*read)->listId(), u"l1"_qs);
    EXPECT_EQ((*read)->markdown(), note.markdown());
    EXPECT_EQ((*read)->rank(), note.rank());
    EXPECT_EQ((*read)->updatedAt(), *Platform::Date::parseISO8601(u"2025-03-04T05:06:07.125Z"));

    // An edit of the title writes that column alone: the stored update time stays.
    note.setTitle(u"Renamed"_qs);
    note.setMarkdown(u"not saved"_qs);
    database.apply(note.rowWrites(QSet<QString>{u"title"_qs}));
    rows = database.rows();
    EXPECT_EQ(rows[0].value(u"title").toString(), u"Renamed"_qs);
    EXPECT_EQ(rows[0].value(u"markdown").toString(), u"# Plan\n\n- one"_qs);
    EXPECT_EQ(rows[0].value(u"updated_at").toString(), u"2025-03-04T05:06:07.125Z"_qs);
}

TEST_F(NoteTest, AutosaveWritesAfterTheDefaultDelay)
{
    NoteDatabase database;
    BatchSaveManager &manager = BatchSaveManager::shared();
    manager.setDatabase(database.db.get());
    {
        Note note(u"w1"_qs, std::nullopt, u"Plan"_qs, QString());
        note.setTitle(u"Typed"_qs);
        clock->advance(499ms);
        database.db->waitForIdle();
        EXPECT_TRUE(database.rows().isEmpty());
        clock->advance(1ms);
        database.db->waitForIdle();
        const auto rows = database.rows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(u"title").toString(), u"Typed"_qs);

        // A note destroyed with a change still queued writes it rather than losing it.
        note.setMarkdown(u"last words"_qs);
    }
    manager.flushAndWait();
    const auto rows = database.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(u"markdown").toString(), u"last words"_qs);
    manager.setDatabase(nullptr);
}

TEST_F(NoteTest, DraggedNotesCarryTheirIdUnderTheNoteType)
{
    EXPECT_EQ(noteTransferTypeIdentifier(), u"com.brenvik.Vostrel.Note"_qs);
    Note note(u"w1"_qs, std::nullopt, QString(), QString());
    std::unique_ptr<QMimeData> data(makeNoteMimeData(note));
    EXPECT_EQ(noteIdFromMimeData(*data), note.id());
    EXPECT_EQ(data->text(), QString()) << "the title as typed, not the display title";

    QMimeData plain;
    plain.setText(note.id());
    EXPECT_FALSE(noteIdFromMimeData(plain).has_value());
    QMimeData empty;
    empty.setData(noteTransferTypeIdentifier(), QByteArray());
    EXPECT_FALSE(noteIdFromMimeData(empty).has_value());
}
