#include "NoteEditor/store/notesummary.h"

#include "NoteEditor/document/notedocument.h"
#include "NoteEditor/preview/notepreviewrenderer.h"
#include "NoteEditor/store/notemention.h"
#include "memorynotestorage.h"

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

struct PlainTextCase
{
    const char *name;
    std::vector<std::pair<BlockKind, QString>> blocks;
    QString text;
};

class NoteSummaryPlainText : public ::testing::TestWithParam<PlainTextCase>
{
};

TEST_P(NoteSummaryPlainText, JoinsNonEmptyBodyTexts)
{
    std::vector<Block> blocks;
    for (const auto &[kind, text] : GetParam().blocks)
        blocks.push_back(Block::makeText(kind, text));
    EXPECT_EQ(NoteSummary::plainText(blocks), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteSummaryPlainText,
    ::testing::Values(
        PlainTextCase{"titleAndEmptyParagraph", {{BlockKind::title, u"Plan"_qs}, {BlockKind::paragraph, {}}}, {}},
        PlainTextCase{"paragraphAndChecklist",
                      {{BlockKind::title, u"Plan"_qs}, {BlockKind::paragraph, u"Buy milk"_qs},
                       {BlockKind::checklist, u"Call Eva"_qs}},
                      u"Buy milk Call Eva"_qs},
        PlainTextCase{"spacesKept", {{BlockKind::paragraph, u"   "_qs}, {BlockKind::quote, u"q"_qs}}, u"    q"_qs},
        PlainTextCase{"lineBreaksKept", {{BlockKind::code, u"a\nb"_qs}, {BlockKind::page, u"Sub"_qs}}, u"a\nb Sub"_qs},
        PlainTextCase{"everyTitleSkipped",
                      {{BlockKind::paragraph, u"x"_qs}, {BlockKind::title, u"Late"_qs}, {BlockKind::divider, {}}},
                      u"x"_qs}),
    [](const ::testing::TestParamInfo<PlainTextCase> &info) { return std::string(info.param.name); });

TEST(NoteSummaryPlainTextTable, LeavesCellsOut)
{
    Block table = Block::makeText(BlockKind::table);
    table.table = TableRef::make({{AttributedText(u"a"_qs), AttributedText(u"b"_qs)}}, {});
    EXPECT_EQ(NoteSummary::plainText({Block::makeText(BlockKind::paragraph, u"p"_qs), table}), u"p"_qs);
}

NoteSummary sample()
{
    return NoteSummary(QUuid::createUuid(), u"T"_qs, Platform::Date::fromMicrosecondsSinceEpoch(5),
                       std::nullopt, u"body"_qs, PagePreview({{PagePreview::LineKind::title, 0.5}}),
                       120);
}

TEST(NoteSummary, TitleWithEmptyValueFallsBackToUntitled)
{
    NoteSummary summary = sample();
    EXPECT_EQ(summary.titleWithEmptyValue(), u"T"_qs);
    summary.setTitle({});
    EXPECT_EQ(summary.titleWithEmptyValue(), u"Untitled"_qs);
    EXPECT_TRUE(summary.title().isEmpty());
}

TEST(NoteSummary, EveryFieldTakesPartInEquality)
{
    const NoteSummary base = sample();
    EXPECT_EQ(base, base);
    const std::vector<std::function<void(NoteSummary &)>> changes{
        [](NoteSummary &s) { s.setPreviewHeight(120.5); },
        [](NoteSummary &s) { s.setTitle(u"U"_qs); },
        [](NoteSummary &s) { s.setModified(Platform::Date::fromMicrosecondsSinceEpoch(6)); },
        [](NoteSummary &s) { s.setParentID(QUuid::createUuid()); },
        [](NoteSummary &s) { s.setText(u"other"_qs); },
        [](NoteSummary &s) { s.setPreview(PagePreview({{PagePreview::LineKind::title, 0.6}})); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        NoteSummary changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "change " << i;
    }
}

TEST(NoteSummary, OfDocumentTakesTitleFromTitleBlock)
{
    NotePreviewRenderer previews;
    const QUuid parent = QUuid::createUuid();
    const NoteDocument document{QUuid::createUuid(), parent,
                                {Block::makeText(BlockKind::paragraph, u"first"_qs),
                                 Block::makeText(BlockKind::title, u"Plan"_qs)},
                                Platform::Date::fromMicrosecondsSinceEpoch(77)};
    const NoteSummary summary = NoteSummary::ofDocument(document, previews);
    EXPECT_EQ(summary.id(), document.id);
    EXPECT_EQ(summary.title(), u"Plan"_qs);
    EXPECT_EQ(summary.parentID(), parent);
    EXPECT_EQ(summary.modified(), document.modified);
    EXPECT_EQ(summary.text(), u"first"_qs);
    EXPECT_EQ(summary.preview(), PagePreview::make(document.blocks));
    EXPECT_EQ(summary.previewHeight(), previews.estimatedHeight(document.blocks));
    EXPECT_GT(summary.previewHeight(), 0);
}

TEST(NoteSummary, OfRecordTakesTitleAndTimeAsStored)
{
    NotePreviewRenderer previews;
    NoteEditorTest::MemoryNote record;
    record.recordId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.recordTitle = u"Stored title"_qs;
    record.recordMarkdown = u"# Other title\nhello\n"_qs;
    record.recordUpdatedAt = Platform::Date::fromMicrosecondsSinceEpoch(1234);
    const QUuid id = *noteIdFromText(record.recordId);
    const NoteSummary summary = NoteSummary::ofRecord(id, record, std::nullopt, previews);
    EXPECT_EQ(summary.title(), u"Stored title"_qs);
    EXPECT_EQ(summary.modified(), record.recordUpdatedAt);
    EXPECT_EQ(summary.text(), u"hello"_qs);
    EXPECT_FALSE(summary.parentID().has_value());
    ASSERT_EQ(summary.preview().lines().size(), 2);
    EXPECT_EQ(summary.preview().lines()[0].kind, PagePreview::LineKind::title);
}

TEST(NoteMention, EqualityComparesEveryFieldAndIconCase)
{
    const QUuid note = QUuid::createUuid();
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(4, 4, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const NoteMention base(u"Notes"_qs, u"Plan"_qs, u"vostrel://note/1"_qs, note);
    EXPECT_EQ(base, NoteMention(u"Notes"_qs, u"Plan"_qs, u"vostrel://note/1"_qs, note));
    EXPECT_NE(base, NoteMention(u"Tasks"_qs, u"Plan"_qs, u"vostrel://note/1"_qs, note));
    EXPECT_NE(base, NoteMention(u"Notes"_qs, u"Plans"_qs, u"vostrel://note/1"_qs, note));
    EXPECT_NE(base, NoteMention(u"Notes"_qs, u"Plan"_qs, u"vostrel://note/2"_qs, note));
    EXPECT_NE(base, NoteMention(u"Notes"_qs, u"Plan"_qs, u"vostrel://note/1"_qs, QUuid::createUuid()));
    EXPECT_NE(base, NoteMention(u"Notes"_qs, u"Plan"_qs, u"vostrel://note/1"_qs, red));
    const NoteMention withRed(u"S"_qs, u"T"_qs, u"u"_qs, red);
    EXPECT_EQ(withRed, NoteMention(u"S"_qs, u"T"_qs, u"u"_qs, red.copy()));
    EXPECT_NE(withRed, NoteMention(u"S"_qs, u"T"_qs, u"u"_qs, blue));
}

} // namespace
