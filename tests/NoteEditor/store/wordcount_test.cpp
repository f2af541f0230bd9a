#include "NoteEditor/store/wordcount.h"
#include "NoteEditor/store/wordcountlabel.h"

#include <QtCore/QVariantAnimation>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace NoteEditor;

TEST(WordCount, NotifiesOnlyWhenTheNumberChanges)
{
    WordCount count;
    EXPECT_EQ(count.value(), 0);
    QSignalSpy changed(&count, &WordCount::valueChanged);
    count.setValue(0);
    EXPECT_EQ(changed.count(), 0);
    count.setValue(3);
    count.setValue(3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(count.value(), 3);
    count.setValue(2);
    EXPECT_EQ(changed.count(), 2);
}

TEST(WordCount, CountsRunsOfNonSpaceInEachBlocksPlainText)
{
    Block table = Block::makeText(BlockKind::table);
    table.table = TableRef::make({{AttributedText(QStringLiteral("a b")), AttributedText(QStringLiteral("c"))},
                                  {AttributedText(QStringLiteral("")), AttributedText(QStringLiteral("d"))}},
                                 {});
    struct Case
    {
        const char *what;
        std::vector<Block> blocks;
        int words;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"empty paragraph", {Block::makeText(BlockKind::paragraph)}, 0},
        {"spaces, tabs, line breaks and no-break spaces",
         {Block::makeText(BlockKind::paragraph, QStringLiteral("  two\u00A0words\n\tthree\u2028four  "))}, 4},
        {"punctuation belongs to its word", {Block::makeText(BlockKind::title, QStringLiteral("Hello, world!"))}, 2},
        {"object kinds count nothing, a page's title neither",
         {Block::makeText(BlockKind::divider, QStringLiteral("x y")), Block::makeText(BlockKind::page, QStringLiteral("Sub page"))}, 0},
        {"table cells", {table}, 4},
        {"across blocks", {Block::makeText(BlockKind::title, QStringLiteral("T")), Block::makeText(BlockKind::code, QStringLiteral("a=1; b"))}, 3},
        {"emoji words", {Block::makeText(BlockKind::paragraph, QStringLiteral("\U0001F600 \U0001F600\U0001F600"))}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordCount::countWords(c.blocks), c.words) << c.what;
}

TEST(WordCountLabel, TextsInTheLocale)
{
    struct Case
    {
        int count;
        const char *text;
    };
    const Case cases[] = {{0, "0 words"}, {1, "1 word"}, {2, "2 words"}, {12345, "12,345 words"}};
    for (const Case &c : cases)
        EXPECT_EQ(WordCountLabel::text(c.count), QString::fromUtf8(c.text));
}

TEST(WordCountLabel, FollowsTheCountAndAnimatesOnlyChanges)
{
    WordCount count;
    count.setValue(1);
    WordCountLabel label(&count);
    EXPECT_EQ(label.text(), QStringLiteral("1 word"));
    label.resize(300, 30);

    QSignalSpy started(label.changeAnimation(), &QAbstractAnimation::stateChanged);
    count.setValue(1);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(label.changeAnimation()->state(), QAbstractAnimation::Stopped);

    const int narrow = label.sizeHint().width();
    count.setValue(12345);
    EXPECT_EQ(label.text(), QStringLiteral("12,345 words"));
    EXPECT_EQ(label.changeAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_GT(label.sizeHint().width(), narrow);
    label.changeAnimation()->stop();

    // A capsule at the trailing end: the right-most column is painted, the left-most is not.
    const QImage image = label.grab().toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, image.height() / 2)), 0);
    EXPECT_GT(qAlpha(image.pixel(image.width() - label.sizeHint().width() / 2, image.height() / 2)), 0);
}
