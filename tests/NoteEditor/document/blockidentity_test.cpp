#include "NoteEditor/document/blockidentity.h"

#include <gtest/gtest.h>

#include <set>

using namespace NoteEditor;

namespace {

Block text(BlockKind kind, const QString &string)
{
    return Block::makeText(kind, string);
}

std::vector<Block> freshCopy(const std::vector<Block> &blocks)
{
    std::vector<Block> copy = blocks;
    for (Block &block : copy)
        block.id = QUuid::createUuid();
    return copy;
}

std::vector<Block> paragraphs(int count, const QString &prefix = QStringLiteral("p"))
{
    std::vector<Block> out;
    for (int i = 0; i < count; ++i)
        out.push_back(text(BlockKind::paragraph, prefix + QString::number(i)));
    return out;
}

// Only ids may change, and no old id may be given twice.
void expectOnlyIdsChanged(const std::vector<Block> &before, const std::vector<Block> &after)
{
    ASSERT_EQ(before.size(), after.size());
    std::set<QUuid> seen;
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(equalsIgnoringID(before[i], after[i])) << i;
        EXPECT_TRUE(seen.insert(after[i].id).second) << "id given twice at " << i;
    }
}

} // namespace

TEST(NoteBlockIdentity, IdenticalListsTakeOverEveryId)
{
    const std::vector<Block> old = paragraphs(5);
    std::vector<Block> fresh = freshCopy(old);
    adoptBlockIDs(old, fresh);
    for (size_t i = 0; i < old.size(); ++i)
        EXPECT_EQ(fresh[i].id, old[i].id);
}

TEST(NoteBlockIdentity, EmptyListsChangeNothing)
{
    std::vector<Block> fresh = paragraphs(3);
    const std::vector<Block> before = fresh;
    adoptBlockIDs({}, fresh);
    EXPECT_EQ(fresh, before);
    std::vector<Block> none;
    adoptBlockIDs(paragraphs(2), none);
    EXPECT_TRUE(none.empty());
}

TEST(NoteBlockIdentity, EditedBlockKeepsItsIdTurnedBlockDoesNot)
{
    const std::vector<Block> old = paragraphs(30);
    std::vector<Block> edited = freshCopy(old);
    edited[15].text = AttributedText(QStringLiteral("changed"));
    const std::vector<Block> before = edited;
    adoptBlockIDs(old, edited);
    expectOnlyIdsChanged(before, edited);
    for (size_t i = 0; i < old.size(); ++i)
        EXPECT_EQ(edited[i].id, old[i].id) << i;

    std::vector<Block> turned = freshCopy(old);
    turned[15].kind = BlockKind::heading1;
    const QUuid ownId = turned[15].id;
    adoptBlockIDs(old, turned);
    EXPECT_EQ(turned[15].id, ownId);
    EXPECT_EQ(turned[14].id, old[14].id);
}

TEST(NoteBlockIdentity, SwappedBlocksAreFoundAsMoved)
{
    const std::vector<Block> old = {text(BlockKind::title, "T"), text(BlockKind::paragraph, "a"),
                                    text(BlockKind::heading1, "b"), text(BlockKind::paragraph, "c")};
    std::vector<Block> swapped = freshCopy({old[0], old[2], old[1], old[3]});
    adoptBlockIDs(old, swapped);
    EXPECT_EQ(swapped[0].id, old[0].id);
    EXPECT_EQ(swapped[1].id, old[2].id);
    EXPECT_EQ(swapped[2].id, old[1].id);
    EXPECT_EQ(swapped[3].id, old[3].id);
}

TEST(NoteBlockIdentity, ShorterListGivesTheLastOldIdToNobody)
{
    const std::vector<Block> old = {text(BlockKind::title, "T"), text(BlockKind::paragraph, ""),
                                    text(BlockKind::paragraph, ""), text(BlockKind::paragraph, "")};
    std::vector<Block> fresh = freshCopy({old[0], old[1], old[2]});
    adoptBlockIDs(old, fresh);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(fresh[i].id, old[i].id);
}

TEST(NoteBlockIdentity, LargeMiddlesSkipTheSearchesButStillPairByKind)
{
    // 600 x 600 middle blocks exceed the edit-script budget; everything differs, so ids only come
    // from pairing by position within the one hunk, and never twice.
    const std::vector<Block> old = paragraphs(600, QStringLiteral("old"));
    std::vector<Block> fresh = paragraphs(600, QStringLiteral("new"));
    fresh[10].kind = BlockKind::quote;
    const std::vector<Block> before = fresh;
    adoptBlockIDs(old, fresh);
    expectOnlyIdsChanged(before, fresh);
    EXPECT_EQ(fresh[0].id, old[0].id);
    EXPECT_EQ(fresh[599].id, old[599].id);
    EXPECT_EQ(fresh[10].id, before[10].id);
}

TEST(NoteBlockIdentity, RandomEditsNeverDuplicateOrChangeContent)
{
    std::vector<Block> old = paragraphs(40);
    for (int round = 0; round < 200; ++round) {
        std::vector<Block> fresh = freshCopy(old);
        const int op = round % 4;
        const size_t at = size_t(round * 7) % fresh.size();
        if (op == 0)
            fresh.erase(fresh.begin() + qsizetype(at));
        else if (op == 1)
            fresh.insert(fresh.begin() + qsizetype(at), freshCopy({old[(at * 3) % old.size()]})[0]);
        else if (op == 2)
            std::swap(fresh[at], fresh[(at + 5) % fresh.size()]);
        else
            fresh[at].text = AttributedText(QStringLiteral("e%1").arg(round));
        const std::vector<Block> before = fresh;
        adoptBlockIDs(old, fresh);
        expectOnlyIdsChanged(before, fresh);
        old = fresh;
    }
}
