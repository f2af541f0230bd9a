#include "NoteEditor/store/notestore.h"

#include "NoteEditor/markdown/notemarkdown.h"
#include "NoteEditor/preview/notepreviewrenderer.h"
#include "memorynotestorage.h"
#include "platform/clock.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace NoteEditor;
using NoteEditorTest::MemoryNote;

namespace {

QString text(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

class NoteStoreTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
    NoteEditorTest::MemoryNoteStorage storage;
    std::unique_ptr<NoteStore> store;

    Platform::Date at(int seconds) { return Platform::Date::fromMicrosecondsSinceEpoch(1'000'000'000'000'000 + qint64(seconds) * 1'000'000); }

    QUuid add(const QString &title, const QString &body, int seconds,
              std::optional<QUuid> parent = std::nullopt)
    {
        const QUuid id = QUuid::createUuid();
        storage.add(text(id), u"# "_qs + title + u"\n"_qs + body, title, at(seconds),
                    parent ? std::optional<QString>(text(*parent)) : std::nullopt);
        return id;
    }

    void open() { store = std::make_unique<NoteStore>(storage); }

    MemoryNote &record(const QUuid &id) { return *storage.find(id); }

    QList<QUuid> order() const
    {
        QList<QUuid> ids;
        for (const NoteSummary &summary : store->allSummaries())
            ids.append(summary.id());
        return ids;
    }

    std::vector<Block> blocks(const QUuid &id) { return store->document(id).value().blocks; }
};

struct IdCase
{
    const char *text;
    bool valid;
};

TEST(NoteIdFromText, AcceptsOnlyTheHyphenatedHexForm)
{
    const IdCase cases[]{
        {"6f1c2b8a-0d3e-4f5a-9b7c-1d2e3f4a5b6c", true},
        {"6F1C2B8A-0D3E-4F5A-9B7C-1D2E3F4A5B6C", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"{6f1c2b8a-0d3e-4f5a-9b7c-1d2e3f4a5b6c}", false},
        {"6f1c2b8a0d3e4f5a9b7c1d2e3f4a5b6c", false},
        {"6f1c2b8a-0d3e-4f5a-9b7c-1d2e3f4a5b6", false},
        {"6f1c2b8a-0d3e-4f5a-9b7c-1d2e3f4a5b6g", false},
        {"6f1c2b8a+0d3e-4f5a-9b7c-1d2e3f4a5b6c", false},
        {"", false},
    };
    for (const IdCase &c : cases) {
        const std::optional<QUuid> id = noteIdFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(id.has_value(), c.valid) << c.text;
        if (id && c.valid) {
            EXPECT_EQ(text(*id), QString::fromLatin1(c.text).toLower());
        }
    }
}

TEST(BlocksFromMarkdown, AlwaysGivesTitleAndABodyBlock)
{
    const std::vector<Block> onlyTitle = blocksFromMarkdown(u"# Plan\n"_qs);
    ASSERT_EQ(onlyTitle.size(), 2u);
    EXPECT_EQ(onlyTitle[0].kind, BlockKind::title);
    EXPECT_EQ(onlyTitle[0].text.string(), u"Plan"_qs);
    EXPECT_EQ(onlyTitle[1].kind, BlockKind::paragraph);
    EXPECT_TRUE(onlyTitle[1].text.isEmpty());

    const std::vector<Block> empty = blocksFromMarkdown({});
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[0].kind, BlockKind::title);

    const std::vector<Block> withBody = blocksFromMarkdown(u"# Plan\n- one\n"_qs);
    ASSERT_EQ(withBody.size(), 2u);
    EXPECT_EQ(withBody[1].kind, BlockKind::bullet);
}

TEST_F(NoteStoreTest, ReloadKeepsValidIdsSortedByTimeWithTiesInStorageOrder)
{
    const QUuid late = add(u"Late"_qs, u"x\n"_qs, 30);
    storage.add(u"not-an-id"_qs, u"# Bad\n"_qs, u"Bad"_qs, at(1));
    const QUuid tieA = add(u"A"_qs, {}, 10);
    const QUuid upper = QUuid::createUuid();
    storage.add(text(upper).toUpper(), u"# Upper\n"_qs, u"Upper"_qs, at(5), u"garbage"_qs);
    const QUuid tieB = add(u"B"_qs, {}, 10);
    open();

    EXPECT_EQ(order(), (QList<QUuid>{upper, tieA, tieB, late}));
    EXPECT_FALSE(store->summary(upper)->parentID().has_value()); // unparsable parent: none
    EXPECT_EQ(store->summary(late)->title(), u"Late"_qs);
    EXPECT_EQ(store->summary(late)->text(), u"x"_qs);
    EXPECT_EQ(store->markdown(late), u"# Late\nx\n"_qs);
    EXPECT_FALSE(store->markdown(QUuid::createUuid()).has_value());
    EXPECT_EQ(store->allSummaries().size(), 4u);
}

TEST_F(NoteStoreTest, DuplicateRecordsCountOnce)
{
    const QUuid id = add(u"First"_qs, {}, 1);
    storage.add(text(id), u"# Second\n"_qs, u"Second"_qs, at(2));
    open();
    ASSERT_EQ(store->allSummaries().size(), 1u);
    EXPECT_EQ(store->summary(id)->title(), u"First"_qs);
    EXPECT_EQ(store->markdown(id), u"# First\n"_qs);
}

TEST_F(NoteStoreTest, ReloadRebuildsOnlyChangedNotes)
{
    std::vector<QUuid> ids;
    for (int i = 0; i < 50; ++i)
        ids.push_back(add(u"Note %1"_qs.arg(i), u"body %1\n"_qs.arg(i), i));
    open();
    for (const auto &r : storage.records)
        r->titleReads = 0;
    QSignalSpy summaries(store.get(), &NoteStore::allSummariesChanged);
    QSignalSpy revisions(store.get(), &NoteStore::revisionsChanged);

    record(ids[17]).recordMarkdown = u"# Note 17\nchanged elsewhere\n"_qs;
    store->reload();

    int rebuilt = 0;
    for (const auto &r : storage.records)
        rebuilt += r->titleReads;
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(record(ids[17]).titleReads, 1);
    EXPECT_EQ(store->summary(ids[17])->text(), u"changed elsewhere"_qs);
    EXPECT_EQ(store->revision(ids[17]), 1);
    EXPECT_EQ(store->revision(ids[16]), 0);
    EXPECT_EQ(summaries.count(), 1);
    EXPECT_EQ(revisions.count(), 1);

    store->reload(); // nothing changed since
    EXPECT_EQ(store->revision(ids[17]), 1);
    EXPECT_EQ(summaries.count(), 1);
    EXPECT_EQ(revisions.count(), 1);
    int rebuiltAgain = 0;
    for (const auto &r : storage.records)
        rebuiltAgain += r->titleReads;
    EXPECT_EQ(rebuiltAgain, 1);
}

TEST_F(NoteStoreTest, TitleChangeAloneKeepsTheOldSummary)
{
    const QUuid id = add(u"Old"_qs, {}, 1);
    open();
    record(id).recordTitle = u"New"_qs;
    store->reload();
    EXPECT_EQ(store->summary(id)->title(), u"Old"_qs);

    record(id).recordParentId = text(QUuid::createUuid()); // a parent change rebuilds
    store->reload();
    EXPECT_EQ(store->summary(id)->title(), u"New"_qs);
    EXPECT_EQ(store->revision(id), 0); // the Markdown did not change
}

TEST_F(NoteStoreTest, ReloadForgetsNotesTheStorageDropped)
{
    const QUuid kept = add(u"Kept"_qs, {}, 1);
    const QUuid gone = add(u"Gone"_qs, {}, 2);
    open();
    QSignalSpy summaries(store.get(), &NoteStore::allSummariesChanged);
    std::erase_if(storage.records, [&](const auto &r) { return r->recordId == text(gone); });
    store->reload();
    EXPECT_EQ(order(), QList<QUuid>{kept});
    EXPECT_FALSE(store->markdown(gone).has_value());
    EXPECT_FALSE(store->document(gone).has_value());
    EXPECT_EQ(summaries.count(), 1);
}

TEST_F(NoteStoreTest, ParkedScrollPositionsOutliveReloadsEditsAndDeletes)
{
    // The hosting view owns these entries: nothing the store does on its own may drop one, or
    // coming back from a sub-page would jump to the top of the parent.
    const QUuid parent = add(u"Parent"_qs, u"body"_qs, 1);
    const QUuid child = add(u"Child"_qs, {}, 2, parent);
    open();
    EXPECT_TRUE(store->scrollPositionsToRestore().isEmpty());
    const ScrollPosition parked{7, 12.5};
    store->scrollPositionsToRestore().insert(parent, parked);
    store->scrollPositionsToRestore().insert(child, {1, 0});

    std::erase_if(storage.records, [&](const auto &r) { return r->recordId == text(parent); });
    store->reload();
    store->deleteNote(child);

    EXPECT_EQ(store->scrollPositionsToRestore().value(parent), parked);
    EXPECT_TRUE(store->scrollPositionsToRestore().contains(child));
    EXPECT_EQ(store->scrollPositionsToRestore().take(parent), parked);
    EXPECT_FALSE(store->scrollPositionsToRestore().contains(parent));
}

TEST_F(NoteStoreTest, SaveWritesEveryFieldInOrderAndNotifiesOnlyOnChange)
{
    const QUuid parent = add(u"Parent"_qs, {}, 1);
    const QUuid id = add(u"Child"_qs, u"text\n"_qs, 2);
    open();
    QSignalSpy summaries(store.get(), &NoteStore::allSummariesChanged);
    QSignalSpy revisions(store.get(), &NoteStore::revisionsChanged);

    NoteDocument document = store->document(id).value();
    document.parentID = QUuid::fromString(text(parent).toUpper());
    store->save(document);
    MemoryNote &child = record(id);
    EXPECT_EQ(child.writes, (QStringList{u"parentId"_qs, u"title"_qs, u"markdown"_qs, u"updatedAt"_qs}));
    EXPECT_EQ(child.recordParentId, text(parent)); // lower case
    EXPECT_EQ(child.recordMarkdown, u"# Child\ntext\n"_qs);
    EXPECT_EQ(summaries.count(), 1);
    EXPECT_EQ(order(), (QList<QUuid>{parent, id})); // replaced in place

    child.writes.clear();
    store->save(document); // same summary: written again, no notification
    EXPECT_EQ(child.writes.size(), 4);
    EXPECT_EQ(summaries.count(), 1);
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(store->revision(id), 0);

    store->reload(); // the store's own save is no outside change
    EXPECT_EQ(store->revision(id), 0);
}

TEST_F(NoteStoreTest, SaveOfAnUnknownNoteMakesARecordAndAppends)
{
    const QUuid first = add(u"First"_qs, {}, 100);
    open();
    const NoteDocument document{QUuid::createUuid(), std::nullopt,
                                {Block::makeText(BlockKind::title, u"Fresh"_qs),
                                 Block::makeText(BlockKind::paragraph, u"p"_qs)},
                                at(1)};
    store->save(document);
    EXPECT_EQ(storage.made, 1);
    EXPECT_EQ(record(document.id).recordTitle, u"Fresh"_qs);
    EXPECT_EQ(record(document.id).recordUpdatedAt, at(1));
    EXPECT_EQ(order(), (QList<QUuid>{first, document.id}));
    store->reload();
    EXPECT_EQ(order(), (QList<QUuid>{document.id, first}));
}

TEST_F(NoteStoreTest, CreateStampsNowAndAppends)
{
    const QUuid old = add(u"Old"_qs, {}, 0);
    open();
    QSignalSpy revisions(store.get(), &NoteStore::revisionsChanged);
    const QUuid parent = QUuid::createUuid();
    const QUuid id = store->create(u"# Only a title\n"_qs, parent);
    const NoteDocument document = store->document(id).value();
    ASSERT_EQ(document.blocks.size(), 2u);
    EXPECT_EQ(document.blocks[1].kind, BlockKind::paragraph);
    EXPECT_EQ(document.parentID, parent);
    EXPECT_EQ(document.modified, clock->now());
    EXPECT_EQ(order().last(), id);
    EXPECT_EQ(store->summary(id)->title(), u"Only a title"_qs);
    EXPECT_EQ(record(id).recordParentId, text(parent));
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(order(), (QList<QUuid>{old, id}));
}

TEST_F(NoteStoreTest, PathRunsFromTheTopAndStopsAtLoops)
{
    const QUuid root = add(u"Root"_qs, {}, 1);
    const QUuid mid = add(u"Mid"_qs, {}, 2, root);
    const QUuid leaf = add(u"Leaf"_qs, {}, 3, mid);
    const QUuid orphan = add(u"Orphan"_qs, {}, 4, QUuid::createUuid());
    const QUuid loopA = QUuid::createUuid();
    const QUuid loopB = QUuid::createUuid();
    storage.add(text(loopA), u"# A\n"_qs, u"A"_qs, at(5), text(loopB));
    storage.add(text(loopB), u"# B\n"_qs, u"B"_qs, at(6), text(loopA));
    const QUuid self = QUuid::createUuid();
    storage.add(text(self), u"# S\n"_qs, u"S"_qs, at(7), text(self));
    open();

    const auto ids = [](const std::vector<NoteSummary> &path) {
        QList<QUuid> list;
        for (const NoteSummary &s : path)
            list.append(s.id());
        return list;
    };
    EXPECT_EQ(ids(store->path(leaf)), (QList<QUuid>{root, mid, leaf}));
    EXPECT_EQ(ids(store->path(orphan)), QList<QUuid>{orphan});
    EXPECT_EQ(ids(store->path(loopA)), (QList<QUuid>{loopB, loopA}));
    EXPECT_EQ(ids(store->path(self)), QList<QUuid>{self});
    EXPECT_TRUE(store->path(QUuid::createUuid()).empty());
}

TEST_F(NoteStoreTest, PreviewHeightScalesWithWidth)
{
    const QUuid id = add(u"Plan"_qs, u"one\ntwo\n"_qs, 1);
    open();
    const double stored = store->summary(id)->previewHeight();
    EXPECT_GT(stored, 0);
    EXPECT_DOUBLE_EQ(store->previewHeight(id, 320), stored / 2);
    EXPECT_DOUBLE_EQ(store->previewHeight(id, 640), stored);
    EXPECT_EQ(store->previewHeight(QUuid::createUuid(), 320), 0);
}

TEST_F(NoteStoreTest, UpdateReplacesBlocksStampsAndBumps)
{
    const QUuid id = add(u"Plan"_qs, u"old\n"_qs, 1);
    open();
    QSignalSpy revisions(store.get(), &NoteStore::revisionsChanged);
    clock->advance(std::chrono::minutes(5));
    EXPECT_TRUE(store->update(id, u"# Plan\nnew\n"_qs));
    EXPECT_EQ(record(id).recordMarkdown, u"# Plan\nnew\n"_qs);
    EXPECT_EQ(record(id).recordUpdatedAt, clock->now());
    EXPECT_EQ(store->revision(id), 1);
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_FALSE(store->update(QUuid::createUuid(), u"# X\n"_qs));
    EXPECT_EQ(revisions.count(), 1);
}

struct ContainsCase
{
    const char *name;
    QString markdown;
    QString find;
    bool once;
};

TEST_F(NoteStoreTest, ContainsOnceCountsNonOverlappingSecondMatches)
{
    const ContainsCase cases[]{
        {"once", u"# T\nred fox\n"_qs, u"fox"_qs, true},
        {"twice", u"# T\nfox fox\n"_qs, u"fox"_qs, false},
        {"overlapOnly", u"# T\naaa\n"_qs, u"aa"_qs, true},
        {"twoRunsApart", u"# T\naa aa\n"_qs, u"aa"_qs, false},
        {"caseSensitive", u"# T\nFox\n"_qs, u"fox"_qs, false},
        {"accentSensitive", u"# T\ncafe\n"_qs, u"café"_qs, false},
        {"canonicallyEquivalent", u"# T\ncafe\u0301\n"_qs, u"café"_qs, true},
        {"empty", u"# T\nx\n"_qs, {}, false},
    };
    for (const ContainsCase &c : cases) {
        const QUuid id = QUuid::createUuid();
        storage.add(text(id), c.markdown, u"T"_qs, at(1));
        open();
        EXPECT_EQ(store->containsOnce(c.find, id), c.once) << c.name;
    }
    EXPECT_FALSE(store->containsOnce(u"x"_qs, QUuid::createUuid()));
}

TEST_F(NoteStoreTest, ReplaceChangesOnlyAUniqueOccurrence)
{
    const QUuid twice = add(u"T"_qs, u"fox fox\n"_qs, 1);
    const QUuid triple = add(u"T"_qs, u"aaa\n"_qs, 2);
    const QUuid accent = add(u"T"_qs, u"cafe\u0301 time\n"_qs, 3);
    open();
    QSignalSpy revisions(store.get(), &NoteStore::revisionsChanged);

    EXPECT_FALSE(store->replace(u"fox"_qs, u"cat"_qs, twice));
    EXPECT_EQ(record(twice).recordMarkdown, u"# T\nfox fox\n"_qs);
    EXPECT_FALSE(store->replace({}, u"cat"_qs, twice));
    EXPECT_FALSE(store->replace(u"dog"_qs, u"cat"_qs, twice));
    EXPECT_FALSE(store->replace(u"fox"_qs, u"cat"_qs, QUuid::createUuid()));
    EXPECT_EQ(revisions.count(), 0);

    EXPECT_TRUE(store->replace(u"aa"_qs, u"b"_qs, triple));
    EXPECT_EQ(record(triple).recordMarkdown, u"# T\nba\n"_qs);
    EXPECT_EQ(store->revision(triple), 1);

    EXPECT_TRUE(store->replace(u"café"_qs, u"tea"_qs, accent));
    EXPECT_EQ(store->summary(accent)->text(), u"tea time"_qs);
}

struct LinkCase
{
    const char *name;
    QString parentBody; // after the "# Parent\n" line
    NoteStore::LinkPosition position;
    QString expectedBefore; // the parent's Markdown ahead of the link line
    QString expectedAfter;  // and after it
};

TEST_F(NoteStoreTest, LinkPutsTheLineWhereAsked)
{
    const LinkCase cases[]{
        {"afterUniqueAnchor", u"alpha\nbeta\ngamma\n"_qs, NoteStore::LinkPosition::after(u"et"_qs),
         u"# Parent\nalpha\nbeta\n"_qs, u"gamma\n"_qs},
        {"afterAnchorTwice", u"alpha\nalpha\n"_qs, NoteStore::LinkPosition::after(u"alpha"_qs),
         u"# Parent\nalpha\nalpha\n"_qs, {}},
        {"afterEmptyAnchor", u"alpha\n"_qs, NoteStore::LinkPosition::after({}), u"# Parent\nalpha\n"_qs, {}},
        {"afterMissingAnchor", u"alpha\n"_qs, NoteStore::LinkPosition::after(u"zeta"_qs),
         u"# Parent\nalpha\n"_qs, {}},
        {"top", u"alpha\nbeta\n"_qs, NoteStore::LinkPosition::top(), u"# Parent\n"_qs, u"alpha\nbeta\n"_qs},
        {"bottom", u"alpha\n"_qs, NoteStore::LinkPosition::bottom(), u"# Parent\nalpha\n"_qs, {}},
    };
    for (const LinkCase &c : cases) {
        storage.records.clear();
        const QUuid parent = add(u"Parent"_qs, c.parentBody, 1);
        const QUuid child = add(u"Child [1]"_qs, {}, 2, parent);
        open();
        Block page = Block::makeText(BlockKind::page, u"Child [1]"_qs);
        page.pageID = child;
        const QString line = markdownForBlocks({page}, false);
        ASSERT_TRUE(line.endsWith(u'\n'));

        EXPECT_TRUE(store->link(child, parent, c.position)) << c.name;
        EXPECT_EQ(record(parent).recordMarkdown, c.expectedBefore + line + c.expectedAfter) << c.name;
        EXPECT_EQ(store->revision(parent), 1) << c.name;
        const std::vector<Block> parentBlocks = blocks(parent);
        EXPECT_EQ(std::count_if(parentBlocks.begin(), parentBlocks.end(),
                                [&](const Block &b) { return b.pageID == child; }),
                  1)
            << c.name;
    }
}

TEST_F(NoteStoreTest, LinkAtTheEndOfAnOpenLineStartsANewLine)
{
    const QUuid parent = QUuid::createUuid();
    storage.add(text(parent), u"# Parent\nlast words"_qs, u"Parent"_qs, at(1));
    const QUuid child = add(u"Child"_qs, {}, 2, parent);
    open();
    ASSERT_TRUE(store->link(child, parent, NoteStore::LinkPosition::bottom()));
    const std::vector<Block> parentBlocks = blocks(parent);
    ASSERT_EQ(parentBlocks.size(), 3u);
    EXPECT_EQ(parentBlocks[1].text.string(), u"last words"_qs);
    EXPECT_EQ(parentBlocks[2].kind, BlockKind::page);
    EXPECT_EQ(parentBlocks[2].pageID, child);
    EXPECT_EQ(parentBlocks[2].text.string(), u"Child"_qs);
}

TEST_F(NoteStoreTest, LinkWithAnUnknownNoteDoesNothing)
{
    const QUuid parent = add(u"Parent"_qs, u"x\n"_qs, 1);
    open();
    EXPECT_FALSE(store->link(QUuid::createUuid(), parent, NoteStore::LinkPosition::bottom()));
    EXPECT_FALSE(store->link(parent, QUuid::createUuid(), NoteStore::LinkPosition::bottom()));
    EXPECT_EQ(record(parent).recordMarkdown, u"# Parent\nx\n"_qs);
    EXPECT_EQ(store->revision(parent), 0);
}

TEST_F(NoteStoreTest, AppendingPagesAdoptsThemWithoutTouchingTheirTimes)
{
    const QUuid target = add(u"Target"_qs, u"x\n"_qs, 1);
    const QUuid page = add(u"Page"_qs, u"inside\n"_qs, 2);
    open();
    Block link = Block::makeText(BlockKind::page, u"Page"_qs);
    link.pageID = page;
    const std::vector<Block> moved{Block::makeText(BlockKind::paragraph, u"moved"_qs), link};

    EXPECT_TRUE(store->appendBlocksAdoptingPages(moved, target));
    EXPECT_EQ(store->summary(page)->parentID(), target);
    EXPECT_EQ(record(page).recordParentId, text(target));
    EXPECT_EQ(record(page).recordUpdatedAt, at(2));
    EXPECT_EQ(store->revision(page), 0);
    EXPECT_EQ(store->revision(target), 1);
    const std::vector<Block> targetBlocks = blocks(target);
    ASSERT_EQ(targetBlocks.size(), 4u);
    EXPECT_EQ(targetBlocks[2].text.string(), u"moved"_qs);
    EXPECT_EQ(targetBlocks[3].pageID, page);

    EXPECT_FALSE(store->appendBlocksAdoptingPages(moved, QUuid::createUuid()));
}

TEST_F(NoteStoreTest, AMoveThatMakesANoteItsOwnAncestorIsRefused)
{
    const QUuid root = add(u"Root"_qs, {}, 1);
    const QUuid child = add(u"Child"_qs, {}, 2, root);
    const QUuid grandchild = add(u"Grandchild"_qs, {}, 3, child);
    open();
    for (const QUuid &moved : {root, child, grandchild}) {
        Block link = Block::makeText(BlockKind::page, u"P"_qs);
        link.pageID = moved;
        const QString before = record(grandchild).recordMarkdown;
        EXPECT_FALSE(store->appendBlocksAdoptingPages({link}, grandchild));
        EXPECT_EQ(record(grandchild).recordMarkdown, before);
        EXPECT_EQ(store->revision(grandchild), 0);
    }
    EXPECT_EQ(store->summary(root)->parentID(), std::nullopt);
    EXPECT_EQ(store->summary(child)->parentID(), root);
    EXPECT_EQ(store->path(grandchild).size(), 3u);
}

TEST_F(NoteStoreTest, SetTitleRenamesThroughTheTitleBlock)
{
    const QUuid id = add(u"Old"_qs, u"body\n"_qs, 1);
    open();
    clock->advance(std::chrono::hours(1));
    EXPECT_TRUE(store->setTitle(id, u"New *name*"_qs));
    EXPECT_EQ(record(id).recordTitle, u"New *name*"_qs);
    EXPECT_EQ(store->summary(id)->title(), u"New *name*"_qs);
    EXPECT_EQ(store->summary(id)->modified(), clock->now());
    EXPECT_EQ(store->revision(id), 0);
    EXPECT_EQ(blocks(id)[0].text.string(), u"New *name*"_qs);
    EXPECT_FALSE(store->setTitle(QUuid::createUuid(), u"X"_qs));
}

TEST_F(NoteStoreTest, DeleteRemovesSubpagesDepthFirstAndUnlinksFromTheParent)
{
    const QUuid top = add(u"Top"_qs, {}, 1);
    const QUuid note = add(u"Note"_qs, {}, 2, top);
    const QUuid a = add(u"A"_qs, {}, 3, note);
    const QUuid a1 = add(u"A1"_qs, {}, 4, a);
    const QUuid b = add(u"B"_qs, {}, 5, note);
    const QUuid sibling = add(u"Sibling"_qs, {}, 6, top);
    open();
    ASSERT_TRUE(store->link(note, top, NoteStore::LinkPosition::bottom()));
    ASSERT_TRUE(store->link(sibling, top, NoteStore::LinkPosition::bottom()));
    const int topRevision = store->revision(top);

    EXPECT_TRUE(store->deleteNote(note));
    EXPECT_EQ(storage.deleted, (QList<QUuid>{a1, a, b, note}));
    EXPECT_EQ(order(), (QList<QUuid>{top, sibling}));
    for (const QUuid &gone : {note, a, a1, b}) {
        EXPECT_FALSE(store->summary(gone).has_value());
        EXPECT_FALSE(store->markdown(gone).has_value());
    }
    EXPECT_EQ(store->revision(top), topRevision + 1);
    const std::vector<Block> topBlocks = blocks(top);
    EXPECT_TRUE(std::none_of(topBlocks.begin(), topBlocks.end(), [&](const Block &bl) { return bl.pageID == note; }));
    EXPECT_TRUE(std::any_of(topBlocks.begin(), topBlocks.end(), [&](const Block &bl) { return bl.pageID == sibling; }));

    EXPECT_FALSE(store->deleteNote(note));
    EXPECT_EQ(storage.deleted.size(), 4);
}

TEST_F(NoteStoreTest, DeleteOfATopLevelNoteRewritesNothingElse)
{
    const QUuid other = add(u"Other"_qs, {}, 1);
    const QUuid lone = add(u"Lone"_qs, {}, 2);
    open();
    QSignalSpy revisions(store.get(), &NoteStore::revisionsChanged);
    EXPECT_TRUE(store->deleteNote(lone));
    EXPECT_EQ(storage.deleted, QList<QUuid>{lone});
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(order(), QList<QUuid>{other});
}

TEST_F(NoteStoreTest, DeleteStopsAtLoopsInTheParentChain)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    storage.add(text(a), u"# A\n"_qs, u"A"_qs, at(1), text(c));
    storage.add(text(b), u"# B\n"_qs, u"B"_qs, at(2), text(a));
    storage.add(text(c), u"# C\n"_qs, u"C"_qs, at(3), text(b));
    const QUuid outside = add(u"Outside"_qs, {}, 4);
    open();
    EXPECT_TRUE(store->deleteNote(a));
    EXPECT_EQ(storage.deleted, (QList<QUuid>{c, b, a}));
    EXPECT_EQ(order(), QList<QUuid>{outside});
}

TEST_F(NoteStoreTest, ExportBlocksTitleSubpagesAsTheStoreKnowsThem)
{
    const QUuid renamed = add(u"Now called this"_qs, {}, 1);
    const QUuid untitled = add({}, {}, 2);
    open();
    std::vector<Block> blocks{Block::makeText(BlockKind::title, u"Doc"_qs),
                              Block::makeText(BlockKind::page, u"Old name"_qs),
                              Block::makeText(BlockKind::page, u"Kept"_qs),
                              Block::makeText(BlockKind::page, u"Unknown"_qs)};
    blocks[1].pageID = renamed;
    blocks[2].pageID = untitled;
    blocks[3].pageID = QUuid::createUuid();
    const std::vector<Block> prepared = store->exportBlocks(blocks);
    ASSERT_EQ(prepared.size(), 4u);
    EXPECT_EQ(prepared[1].text.string(), u"Now called this"_qs);
    EXPECT_EQ(prepared[2].text.string(), u"Kept"_qs);
    EXPECT_EQ(prepared[3].text.string(), u"Unknown"_qs);
    EXPECT_EQ(blocks[1].text.string(), u"Old name"_qs);
}

TEST_F(NoteStoreTest, ExportFileWritesTheNoteUnderItsTitle)
{
    const QUuid id = add(u"Trip/plan"_qs, u"pack the bags\n"_qs, 1);
    open();
    const std::expected<QUrl, NoteStoreError> unknown =
        store->exportFile(QUuid::createUuid(), NoteExportFormat::word);
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().code, NoteStoreError::Code::UnknownNote);

    const std::expected<QUrl, NoteStoreError> file = store->exportFile(id, NoteExportFormat::word);
    ASSERT_TRUE(file.has_value()) << file.error().message.toStdString();
    const QFileInfo info(file->toLocalFile());
    EXPECT_TRUE(info.isFile());
    EXPECT_GT(info.size(), 0);
    EXPECT_TRUE(info.fileName().endsWith(u".docx"_qs)) << info.fileName().toStdString();
    EXPECT_FALSE(info.fileName().contains(u'/'));
    // The title's separator leads into no other folder: the file sits in its own new folder.
    QDir parent = info.dir();
    ASSERT_TRUE(parent.cdUp());
    EXPECT_EQ(parent.canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    EXPECT_TRUE(noteIdFromText(info.dir().dirName()).has_value()) << info.dir().dirName().toStdString();
    QDir(info.dir()).removeRecursively();
}

TEST(NoteStoreMarkdownForFile, IsOneLineThatReadsBackAsTheAttachment)
{
    const struct
    {
        QString name;
        BlockKind kind;
    } cases[]{{u"report.pdf"_qs, BlockKind::file},
              {u"photo.png"_qs, BlockKind::image},
              {u"clip.mov"_qs, BlockKind::video}};
    for (const auto &c : cases) {
        const QUrl url = QUrl::fromLocalFile(u"/tmp/files/"_qs + c.name);
        const QString line = NoteStore::markdownForFile(c.name, url);
        EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
        const std::vector<Block> read = parseMarkdownBlocks(line, false, false);
        ASSERT_EQ(read.size(), 1u) << line.toStdString();
        EXPECT_EQ(read[0].kind, c.kind) << line.toStdString();
    }
}

// The host of the system preview: one note answers for every id, and nothing is ever deleted.
class OneNoteStorage final : public NoteStorage
{
public:
    MemoryNote only;
    QList<NoteModel *> notes() const override { return {const_cast<MemoryNote *>(&only)}; }
    NoteModel *note(const QUuid &) const override { return const_cast<MemoryNote *>(&only); }
    NoteModel *makeNote(const QUuid &) override { return &only; }
    void deleteNote(const QUuid &) override {}
    std::optional<QUuid> createPage(const QString &, const std::optional<QString> &,
                                    const std::optional<QUuid> &) override { return std::nullopt; }
    QList<NoteMention> mentionCandidates(const QString &) override { return {}; }
    std::optional<QUrl> importFile(const QUrl &) override { return std::nullopt; }
    void quickLook(const QUrl &, const QList<QUrl> &) override {}
    void resolveFile(const QUrl &, const QString &, std::function<void(const QUrl &)>) override {}
};

TEST(NoteStoreOneNoteHost, SavesAnyDocumentIntoTheOneNote)
{
    OneNoteStorage storage;
    storage.only.recordId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    storage.only.recordMarkdown = u"# Shown\nbody\n"_qs;
    NoteStore store(storage);
    ASSERT_EQ(store.allSummaries().size(), 1u);
    const QUuid id = store.allSummaries().front().id();
    const NoteDocument other{QUuid::createUuid(), std::nullopt,
                             {Block::makeText(BlockKind::title, u"Other"_qs),
                              Block::makeText(BlockKind::paragraph, u"p"_qs)},
                             Platform::Date::fromMicrosecondsSinceEpoch(9)};
    store.save(other);
    EXPECT_EQ(storage.only.recordMarkdown, u"# Other\np\n"_qs);
    EXPECT_TRUE(store.deleteNote(id));
    EXPECT_EQ(storage.only.recordMarkdown, u"# Other\np\n"_qs);
}

} // namespace
