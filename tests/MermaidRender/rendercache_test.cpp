#include "MermaidRender/mermaidrenderer.h"
#include "MermaidRender/rendercache.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QFuture>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace MermaidRender;
using ZuvedovIdovev::DiagramSpacing;

TEST(RenderCache, RepeatsAreAnsweredWithoutRenderingAndKeysKeepFormatsApart)
{
    RenderCache &cache = RenderCache::shared();
    const DiagramTheme light(false), dark(true);
    const QString source = u"graph TD\nCacheA-->CacheB"_qs;
    const qint64 before = cache.renderCount();
    const auto first = MermaidRenderer::image(source, light, DiagramSpacing());
    const auto second = MermaidRenderer::image(source, light, DiagramSpacing());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(cache.renderCount(), before + 1);
    EXPECT_TRUE(MermaidRenderer::cachedImage(source, light, DiagramSpacing()));
    // Another fingerprint or spacing is another entry.
    ASSERT_TRUE(MermaidRenderer::image(source, dark, DiagramSpacing()));
    ASSERT_TRUE(MermaidRenderer::image(source, light, DiagramSpacing::compact()));
    EXPECT_EQ(cache.renderCount(), before + 3);
    // DOT text never shares the entry of identical Mermaid text.
    const QString dot = u"digraph { x -> y }"_qs;
    MermaidRenderer::image(dot, light, DiagramSpacing());
    EXPECT_FALSE(MermaidRenderer::cachedImage(dot, light, DiagramSpacing()));
    EXPECT_TRUE(MermaidRenderer::image(dot, MermaidRenderer::DiagramSourceFormat::dot, light, DiagramSpacing()));
    const qint64 afterDot = cache.renderCount();
    EXPECT_TRUE(MermaidRenderer::image(dot, MermaidRenderer::DiagramSourceFormat::dot, light, DiagramSpacing()));
    EXPECT_EQ(cache.renderCount(), afterDot);
    // Failures are not stored: asking again renders again.
    const qint64 beforeBad = cache.renderCount();
    EXPECT_FALSE(MermaidRenderer::image(u"nonsense"_qs, light, DiagramSpacing()));
    EXPECT_FALSE(MermaidRenderer::image(u"nonsense"_qs, light, DiagramSpacing()));
    EXPECT_EQ(cache.renderCount(), beforeBad + 2);
}

TEST(RenderCache, ConcurrentMissesOfOneKeyRenderOnce)
{
    RenderCache cache(1 << 20);
    const RenderKey key(u"k"_qs, u"t"_qs, u"s"_qs);
    std::atomic<int> renders{0};
    std::atomic<bool> release{false};
    auto render = [&]() -> std::pair<RenderCache::EntryPtr, qint64> {
        ++renders;
        while (!release.load())
            std::this_thread::yield();
        return {std::make_shared<const RenderCache::Entry>(RenderCache::Entry{
                    DiagramImage(QSizeF(10, 10), {}, nullptr), u"alt"_qs}),
                100};
    };
    std::vector<std::thread> threads;
    std::vector<RenderCache::EntryPtr> results(6);
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, i] { results[size_t(i)] = cache.obtain(key, render); });
    while (renders.load() == 0)
        std::this_thread::yield();
    // Give the other threads time to arrive at the key while the first render is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(renders.load(), 1);
    for (const auto &r : results)
        EXPECT_EQ(r, results[0]);
    EXPECT_EQ(cache.count(), 1);
}

// Entries cost what they hold, so a large diagram is kept and the least recently used entries
// leave when the budget is passed.
TEST(RenderCache, EntriesCostWhatTheyHoldAndTheOldestLeaveFirst)
{
    RenderCache cache(1000);
    const auto entry = std::make_shared<const RenderCache::Entry>(
        RenderCache::Entry{DiagramImage(QSizeF(3000, 3000), {}, nullptr), std::nullopt});
    cache.insert(RenderKey(u"a"_qs, {}, {}), entry, 400);
    cache.insert(RenderKey(u"b"_qs, {}, {}), entry, 400);
    EXPECT_TRUE(cache.find(RenderKey(u"a"_qs, {}, {}))); // a is now the most recent
    cache.insert(RenderKey(u"c"_qs, {}, {}), entry, 400);
    EXPECT_TRUE(cache.find(RenderKey(u"a"_qs, {}, {})));
    EXPECT_FALSE(cache.find(RenderKey(u"b"_qs, {}, {})));
    EXPECT_EQ(cache.totalCost(), 800);
    cache.insert(RenderKey(u"huge"_qs, {}, {}), entry, 5000);
    EXPECT_FALSE(cache.find(RenderKey(u"huge"_qs, {}, {})));

    // A diagram whose two-times bitmap would pass the whole 64 MiB budget is kept: it costs the
    // drawing it holds.
    QString source = u"graph TD\n"_qs;
    for (int chain = 0; chain < 14; ++chain)
        for (int i = 0; i < 22; ++i)
            source += QStringLiteral("C%1N%2[Step %2 of the chain numbered %1] --> C%1N%3[Step %3 of the chain numbered %1]\n")
                          .arg(chain).arg(i).arg(i + 1);
    const qint64 costBefore = RenderCache::shared().totalCost();
    const auto big = MermaidRenderer::image(source, DiagramTheme(false), DiagramSpacing());
    ASSERT_TRUE(big);
    EXPECT_GT(4.0 * (2 * big->size().width()) * (2 * big->size().height()), 64.0 * 1024 * 1024)
        << big->size().width() << "x" << big->size().height();
    EXPECT_TRUE(MermaidRenderer::cachedImage(source, DiagramTheme(false), DiagramSpacing()));
    EXPECT_LT(RenderCache::shared().totalCost() - costBefore, 4 * 1024 * 1024);
}

TEST(RenderCache, BackgroundRenderFillsTheCacheAndCancelledRendersLeaveIt)
{
    const DiagramTheme theme(false);
    QFuture<std::optional<DiagramImage>> future =
        MermaidRenderer::renderImage(u"graph TD\nBg1-->Bg2"_qs, theme, DiagramSpacing());
    future.waitForFinished();
    ASSERT_EQ(future.resultCount(), 1);
    EXPECT_TRUE(future.result().has_value());
    EXPECT_TRUE(MermaidRenderer::cachedImage(u"graph TD\nBg1-->Bg2"_qs, theme, DiagramSpacing()));

    // Hold the pool so that the render cannot start before it is cancelled.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(2, QThreadPool::globalInstance()->maxThreadCount()));
    std::atomic<bool> release{false};
    const int slots = QThreadPool::globalInstance()->maxThreadCount();
    for (int i = 0; i < slots; ++i)
        QThreadPool::globalInstance()->start([&] {
            while (!release.load())
                std::this_thread::yield();
        });
    QFuture<std::optional<DiagramImage>> cancelled =
        MermaidRenderer::renderImage(u"graph TD\nCx1-->Cx2"_qs, theme, DiagramSpacing());
    cancelled.cancel();
    release = true;
    QThreadPool::globalInstance()->waitForDone(60000);
    EXPECT_FALSE(MermaidRenderer::cachedImage(u"graph TD\nCx1-->Cx2"_qs, theme, DiagramSpacing()));
}
