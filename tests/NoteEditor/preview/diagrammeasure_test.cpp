#include "NoteEditor/blockviews/blockmeasurer.h"
#include "NoteEditor/blockviews/blockviewservices.h"
#include "NoteEditor/blockviews/diagramblockview.h"
#include "NoteEditor/blockviews/textblockrenderer.h"
#include "NoteEditor/blockviews/textheightestimator.h"
#include "NoteEditor/document/notedocument.h"
#include "NoteEditor/markdown/notemarkdown.h"
#include "NoteEditor/preview/notepreviewview.h"
#include "NoteEditor/store/notestore.h"
#include "MermaidRender/mermaidrenderer.h"
#include "MermaidRender/rendercache.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "previewstorage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace NoteEditor;

namespace {

// Occupies every thread of the global pool, so a render queued there cannot start (nor finish)
// until the gate opens: whatever was measured meanwhile was measured without it.
class PoolGate
{
public:
    PoolGate() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i)
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_open.acquire();
            });
        m_started.acquire(m_threads);
    }
    ~PoolGate() { open(); }
    void open()
    {
        if (!m_opened)
            m_open.release(m_threads);
        m_opened = true;
    }

private:
    int m_threads;
    bool m_opened = false;
    QSemaphore m_started;
    QSemaphore m_open;
};

// A tall flowchart no other test draws, so the render cache cannot hold it.
QString largeDiagram()
{
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(8);
    QString source = QStringLiteral("graph TD\n");
    for (int i = 0; i < 40; ++i)
        source += QStringLiteral("  N%1_%2[Step %1] --> N%3_%2[Step %3]\n").arg(i).arg(tag).arg(i + 1);
    return source;
}

Block diagramBlock(const QString &source)
{
    Block block = Block::makeText(BlockKind::diagram);
    block.diagram = DiagramRef{source};
    return block;
}

std::optional<QSizeF> cachedSize(const QString &source)
{
    return MermaidRender::MermaidRenderer::cachedNaturalSize(
        source, MermaidRender::DiagramTheme(false), ZuvedovIdovev::DiagramSpacing::defaultSpacing());
}

// Lets every render started so far finish and its answer reach this thread.
void settle()
{
    QThreadPool::globalInstance()->waitForDone(60000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

constexpr double width = 544;

// Mermaid fences parse into diagram blocks, as in the application; other tests leave the
// factory cleared, as this one does.
struct ArtworkBlocks
{
    ArtworkBlocks() { setArtworkBlockFactory(&artworkBlockFromSource); }
    ~ArtworkBlocks() { setArtworkBlockFactory({}); }
};

} // namespace

TEST(BlockMeasurerDiagrams, AMissGivesThePlaceholderAndTheRealHeightOnceRenderedOffTheThread)
{
    TextBlockRenderer renderer;
    BlockMeasurer measurer(renderer);
    QSignalSpy told(&measurer.notifier(), &BlockMeasurerNotifier::remeasureNeeded);
    const QString source = largeDiagram();
    const Block first = diagramBlock(source);
    const Block second = diagramBlock(source); // another block showing the same diagram
    auto &cache = MermaidRender::RenderCache::shared();
    {
        PoolGate gate;
        const qint64 renders = cache.renderCount();
        EXPECT_EQ(measurer.height(first, std::nullopt, width), BlockMeasurer::diagramPlaceholderHeight);
        EXPECT_EQ(measurer.height(second, std::nullopt, width), BlockMeasurer::diagramPlaceholderHeight);
        // Nothing was laid out here, and with the pool held nothing was laid out anywhere.
        EXPECT_EQ(cache.renderCount(), renders);
        EXPECT_FALSE(cachedSize(source));
        EXPECT_EQ(told.count(), 0);
        gate.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.count() > 0; }, 60000));
        EXPECT_EQ(cache.renderCount(), renders + 1); // two misses, one render
    }
    settle();
    ASSERT_EQ(told.count(), 1);
    const auto blocks = told.first().at(0).value<QList<QUuid>>();
    EXPECT_TRUE(blocks.contains(first.id));
    EXPECT_TRUE(blocks.contains(second.id));
    EXPECT_EQ(told.first().at(1).toString(), source);

    const auto natural = cachedSize(source);
    ASSERT_TRUE(natural);
    const auto fitted = DiagramBlockView::fittedSize(natural, width);
    ASSERT_TRUE(fitted);
    const double real = fitted->height() + 32 + 12;
    EXPECT_GT(real, BlockMeasurer::diagramPlaceholderHeight);
    const int measures = measurer.measureCount();
    EXPECT_EQ(measurer.height(first, std::nullopt, width), real);
    EXPECT_EQ(measurer.measureCount(), measures + 1); // the stale entry was measured anew
    EXPECT_EQ(measurer.height(second, std::nullopt, width), real);
}

TEST(BlockMeasurerDiagrams, ACachedDiagramIsMeasuredAtOnceAndAFailureIsNotRenderedAgain)
{
    TextBlockRenderer renderer;
    BlockMeasurer measurer(std::make_unique<TextHeightEstimator>(renderer, 1.03));
    QSignalSpy told(&measurer.notifier(), &BlockMeasurerNotifier::remeasureNeeded);

    const QString drawn = largeDiagram();
    const auto natural = MermaidRender::MermaidRenderer::naturalSize(
        drawn, MermaidRender::DiagramTheme(false), ZuvedovIdovev::DiagramSpacing::defaultSpacing());
    ASSERT_TRUE(natural);
    EXPECT_EQ(measurer.height(diagramBlock(drawn), std::nullopt, width),
              DiagramBlockView::fittedSize(natural, width)->height() + 32 + 12);
    settle();
    EXPECT_EQ(told.count(), 0);

    const Block broken = diagramBlock(QStringLiteral("this is no diagram %1").arg(QUuid::createUuid().toString()));
    EXPECT_EQ(measurer.height(broken, std::nullopt, width), BlockMeasurer::diagramPlaceholderHeight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.count() == 1; }, 60000));
    EXPECT_EQ(measurer.height(broken, std::nullopt, width), BlockMeasurer::diagramPlaceholderHeight);
    Block again = broken;
    again.id = QUuid::createUuid();
    EXPECT_EQ(measurer.height(again, std::nullopt, width), BlockMeasurer::diagramPlaceholderHeight);
    settle();
    EXPECT_EQ(told.count(), 1); // known to fail: no second render, no second notice
}

// Blocks handed over whole (an editor's document) reach the store's estimator before any
// parse has drawn their diagram.
TEST(BlockMeasurerDiagrams, TheStoreMeasuresSummariesAnewWhenTheDiagramLands)
{
    ArtworkBlocks artwork;
    NoteRenderTest::PreviewStorage storage;
    NoteStore store(storage);
    QSignalSpy summariesChanged(&store, &NoteStore::allSummariesChanged);
    const QString source = largeDiagram();
    NoteDocument document;
    document.id = QUuid::createUuid();
    document.blocks = {Block::makeText(BlockKind::title, QStringLiteral("Plan")),
                       Block::makeText(BlockKind::paragraph, QStringLiteral("Before the chart.")),
                       diagramBlock(source),
                       Block::makeText(BlockKind::paragraph, QStringLiteral("After the chart."))};
    document.modified = Platform::Date::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);

    PoolGate gate;
    const qint64 renders = MermaidRender::RenderCache::shared().renderCount();
    store.save(document);
    EXPECT_EQ(MermaidRender::RenderCache::shared().renderCount(), renders);
    const auto before = store.summary(document.id);
    ASSERT_TRUE(before);
    const int changes = int(summariesChanged.count());

    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return summariesChanged.count() > changes; }, 60000));
    settle();
    const auto after = store.summary(document.id);
    ASSERT_TRUE(after);
    // The diagram is far taller than its placeholder.
    EXPECT_GT(after->previewHeight(), before->previewHeight() + 100);
    const auto markdown = store.markdown(document.id);
    ASSERT_TRUE(markdown);
    EXPECT_EQ(after->previewHeight(),
              store.previews().estimatedHeight(parseMarkdownBlocks(*markdown, true, true)));
}

TEST(BlockMeasurerDiagrams, APreviewPlacesItsBlocksAnewOnlyWhenOneOfThemIsStale)
{
    NoteRenderTest::PreviewStorage storage;
    NoteStore store(storage);
    const QUuid id = QUuid::createUuid();
    auto note = std::make_unique<NoteRenderTest::PreviewNote>();
    note->recordId = id.toString(QUuid::WithoutBraces);
    note->recordMarkdown = QStringLiteral("# Plan\n\nSome text.\n\nMore text.\n");
    note->recordTitle = QStringLiteral("Plan");
    storage.records.push_back(std::move(note));
    store.reload();
    NotePreviewView view(store, true);
    view.setSummary(store.summary(id));
    ASSERT_FALSE(view.items().empty());
    const int rebuilds = view.rebuildCount();
    BlockMeasurerNotifier &notifier = store.previews().measurer().notifier();
    Q_EMIT notifier.remeasureNeeded({QUuid::createUuid()}, QStringLiteral("graph TD"));
    EXPECT_EQ(view.rebuildCount(), rebuilds); // none of its blocks
    Q_EMIT notifier.remeasureNeeded({QUuid::createUuid(), view.items().back().block.id}, QStringLiteral("graph TD"));
    EXPECT_EQ(view.rebuildCount(), rebuilds + 1);
}
