// The analytics data of a year with 20,000 focus segments on 60 lists and their tasks: what
// the page derives when the period changes (the year's segments and the year before, the
// breakdown, the chart points of both periods, the statistic cards) and what it derives again
// once a second while a segment runs. The page's drawing comes on top of these.

#include "bench/support/benchmain.h"

#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/focus/focusbreakdown.h"
#include "Vostrel/focus/focuschartdataprovider.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Vostrel;
constexpr int segmentCount = 20000;
constexpr int listCount = 60;
constexpr int taskCount = 5000;

struct Year
{
    QTemporaryDir folder;
    Platform::Settings settings{folder.filePath(QStringLiteral("settings.json"))};
    DataManager manager;
    AnalyticsManager analytics{settings};
    Platform::Date now = Platform::Date::now();

    Year()
    {
        QList<List *> lists;
        for (int i = 0; i < listCount; ++i) {
            auto list = std::make_unique<List>();
            list->setAutoSaveEnabled(false);
            list->setTitle(QStringLiteral("List %1").arg(i));
            lists.append(manager.addList(std::move(list)));
        }
        QList<Task *> tasks;
        QRandomGenerator random(11);
        for (int i = 0; i < taskCount; ++i) {
            auto task = std::make_unique<Task>();
            task->setAutoSaveEnabled(false);
            task->setTitle(QStringLiteral("Task %1").arg(i));
            if (random.bounded(5) > 0)
                task->setList(lists.at(int(random.bounded(listCount))));
            tasks.append(manager.addTask(std::move(task)));
        }
        const PeriodBounds year = periodBounds(Frequency::yearly, now);
        const qint64 span = year.end.microsecondsSinceEpoch() - year.start.microsecondsSinceEpoch();
        for (int i = 0; i < segmentCount; ++i) {
            const Platform::Date start =
                year.start.addingMicroseconds(qint64(random.generateDouble() * double(span - 7'200'000'000LL)));
            auto segment = std::make_unique<FocusSegment>(start);
            segment->setCompletedAt(start.addingSeconds(60 + random.bounded(7200)));
            const int kind = int(random.bounded(10));
            if (kind < 6)
                segment->setFocusedItem(FocusItem::task(tasks.at(int(random.bounded(taskCount)))));
            else if (kind < 9)
                segment->setFocusedItem(FocusItem::list(lists.at(int(random.bounded(listCount)))));
            manager.addSegment(std::move(segment));
        }
        analytics.setDataManager(&manager);
        analytics.setSelectedFrequency(Frequency::yearly);
    }

    // What one drawing of the page derives from the state, given the period's segments.
    qint64 derive(const QList<FocusSegment *> &segments, const QList<FocusSegment *> &previous) const
    {
        const AnalyticsStatistics statistics = analytics.statistics(segments, now);
        const QList<BreakdownSectionItem> items = FocusBreakdown::items(segments, now, 1);
        const auto current = FocusChartDataProvider::forPeriod(Frequency::yearly, analytics.selectedDate());
        const auto before = FocusChartDataProvider::forPreviousPeriod(Frequency::yearly, analytics.selectedDate());
        const QList<FocusChartDataPoint> points = current.dataPoints(current.secondsPerBucket(segments, now));
        const QList<FocusChartDataPoint> earlier = before.dataPoints(before.secondsPerBucket(previous, now));
        return statistics.totalFocusSeconds + items.size() + points.size() + earlier.size();
    }
};

Year &year()
{
    static Year data;
    return data;
}

void BM_AnalyticsPeriodChange(benchmark::State &state)
{
    Year &data = year();
    for (auto _ : state) {
        const QList<FocusSegment *> segments = data.analytics.periodSegments();
        const QList<FocusSegment *> previous = data.analytics.previousPeriodSegments();
        benchmark::DoNotOptimize(data.derive(segments, previous));
    }
    state.counters["segments"] = double(data.analytics.periodSegments().size());
}
BENCHMARK(BM_AnalyticsPeriodChange)->Unit(benchmark::kMillisecond);

// The once-a-second redraw reuses the period's segment lists and derives the rest again.
void BM_AnalyticsRunningRedraw(benchmark::State &state)
{
    Year &data = year();
    const QList<FocusSegment *> segments = data.analytics.periodSegments();
    const QList<FocusSegment *> previous = data.analytics.previousPeriodSegments();
    for (auto _ : state)
        benchmark::DoNotOptimize(data.derive(segments, previous));
}
BENCHMARK(BM_AnalyticsRunningRedraw)->Unit(benchmark::kMillisecond);

} // namespace
