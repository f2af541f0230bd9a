#include "ZuvedovIdovev/layout/blockordering.h"

#include <gtest/gtest.h>

using namespace ZuvedovIdovev::DiagramLayoutEngine;

namespace {

// Blocks 0..count-1, each inside the one before; block 0 inside `rootParent` when given.
QList<FlowBlock> chain(int count, std::optional<int> rootParent)
{
    QList<FlowBlock> blocks;
    for (int b = 0; b < count; ++b)
        blocks.append({QStringLiteral("b%1").arg(b), {}, b == 0 ? rootParent : std::optional<int>(b - 1), {}});
    return blocks;
}

} // namespace

// Deep nesting, short and long parent loops: depths count each enclosing block once and the
// shared block is the innermost one holding both, past the length where repeats are looked up
// in a set.
TEST(BlockChains, DepthsAndCommonBlocksOnDeepAndLoopingChains)
{
    for (int count : {3, 16, 17, 18, 40}) {
        const auto straight = chain(count, std::nullopt);
        const auto table = makeBlockTable(straight, {});
        for (int b = 0; b < count; ++b)
            EXPECT_EQ(table.depths[b], b) << count << " blocks, block " << b;
        EXPECT_EQ(commonBlock(count - 1, count / 2, straight), count / 2) << count;
        EXPECT_EQ(commonBlock(0, count - 1, straight), 0) << count;

        // Block 0 inside the last block: every chain runs round the whole loop once.
        const auto loop = chain(count, count - 1);
        const auto looped = makeBlockTable(loop, {});
        for (int b = 0; b < count; ++b)
            EXPECT_EQ(looped.depths[b], count - 1) << count << " blocks in a loop, block " << b;
        EXPECT_EQ(commonBlock(1, count - 1, loop), 1) << count;
        EXPECT_EQ(commonBlock(count - 1, 1, loop), count - 1) << count;
    }
    // A block inside itself, and a parent naming no block.
    QList<FlowBlock> odd{{QStringLiteral("a"), {}, 0, {}}, {QStringLiteral("b"), {}, 7, {}}};
    const auto table = makeBlockTable(odd, {});
    EXPECT_EQ(table.depths, (QList<int>{0, 0}));
    EXPECT_EQ(commonBlock(0, 1, odd), std::nullopt);
    EXPECT_EQ(commonBlock(0, 0, odd), 0);
}
