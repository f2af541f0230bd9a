// The main window from the application's start to its first painted frame, on a store holding
// 100,000 tasks and 1,000 lists against an empty store; the two take turns within each
// iteration, and the full store may take at most twice as long. The rows belong to a workspace
// that loads after sign-in, off the main thread, so the first frame must not wait for them.

#include "bench/support/benchmain.h"

#include "Vostrel/app/application.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "platform/applicationpaths.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

struct Stores
{
    QTemporaryDir folder;
    QString empty;
    QString full;

    Stores()
    {
        Platform::Settings::setStandardFilePath(folder.filePath(QStringLiteral("config/settings.json")));
        Platform::ApplicationPaths::setDataFolderOverride(folder.filePath(QStringLiteral("data")));
        empty = make(QStringLiteral("empty/store.sqlite"), 0, 0);
        full = make(QStringLiteral("full/store.sqlite"), 100000, 1000);
    }

    QString make(const QString &name, int tasks, int lists)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), path);
        if (!opened)
            qFatal("cannot open the benchmark store: %s", qPrintable(opened.error().message));
        auto filled = (*opened)->database().writeTransactionSync([&](Platform::Transaction &t) {
            for (int i = 0; i < lists; ++i) {
                auto inserted = t.execute(
                    QStringLiteral("INSERT INTO lists (id, workspace_id, created_at, created_by, updated_at, title, "
                                   "rank, parent_id) VALUES (?, 'w1', '2026-01-01T10:00:00.000Z', 'u1', "
                                   "'2026-01-01T10:00:00.000Z', ?, ?, ?)"),
                    {QStringLiteral("10000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')),
                     QStringLiteral("List %1").arg(i), QStringLiteral("r%1").arg(i),
                     i < 10 ? QVariant() : QVariant(QStringLiteral("10000000-0000-4000-8000-%1").arg(i / 10, 12, 10, QLatin1Char('0')))});
                if (!inserted)
                    return inserted;
            }
            for (int i = 0; i < tasks; ++i) {
                auto inserted = t.execute(
                    QStringLiteral("INSERT INTO tasks (id, workspace_id, created_at, created_by, updated_at, title, "
                                   "list_id, rank_in_list) VALUES (?, 'w1', '2026-01-01T10:00:00.000Z', 'u1', "
                                   "'2026-01-02T10:00:00.000Z', ?, ?, ?)"),
                    {QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')),
                     QStringLiteral("Task %1").arg(i),
                     QStringLiteral("10000000-0000-4000-8000-%1").arg(i % std::max(lists, 1), 12, 10, QLatin1Char('0')),
                     QStringLiteral("r%1").arg(i)});
                if (!inserted)
                    return inserted;
            }
            return std::expected<void, Platform::DatabaseError>();
        });
        if (!filled)
            qFatal("cannot fill the benchmark store: %s", qPrintable(filled.error().message));
        (*opened)->database().waitForIdle();
        return path;
    }
};

double startToFirstFrame(const QString &path)
{
    return Bench::secondsOf([&] {
        Vostrel::Application application;
        if (!application.start(path))
            qFatal("the application did not start");
        Vostrel::MainNavigationWindow window(application);
        window.show();
        QApplication::processEvents();
        // The first frame that counts shows the content, once the loading gate has opened.
        QElapsedTimer waited;
        waited.start();
        while (!window.navigationView()->isContentShown() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QPixmap frame = window.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        application.prepareForQuit();
    });
}

void BM_WindowStart(benchmark::State &state)
{
    static Stores stores;
    Bench::Interleaved::run(
        state, [] { return startToFirstFrame(stores.full); }, [] { return startToFirstFrame(stores.empty); });
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

const bool fullAgainstEmpty = Bench::compareInterleaved("BM_WindowStart", 2.0);

} // namespace
