// The sidebar outline with 1,000 lists nested three deep (10 top-level lists, 10 sub-lists
// each, 9 below each of those): a model reset with the first layout and paint of the outline
// (target under 50 ms), and moving one list into another, which re-ranks it, rebuilds the
// outline and repaints it (target under 16 ms). Both print their mean in milliseconds.

#include "bench/support/benchmain.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "platform/settings.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Vostrel;

struct Outline
{
    QTemporaryDir folder;
    std::unique_ptr<Platform::Settings> settings;
    WorkspaceManager workspaces;
    DataManager data;
    std::unique_ptr<NavigationManager> navigation;
    std::unique_ptr<SidebarOutlineModel> model;
    std::unique_ptr<SidebarOutlineView> view;
    QList<List *> roots;
    int count = 0;

    List *add(List *parent)
    {
        List::Init init;
        init.id = QStringLiteral("list-%1").arg(count, 5, 10, QLatin1Char('0'));
        init.title = QStringLiteral("List %1").arg(count);
        init.rank = init.id;
        init.workspaceId = QStringLiteral("w1");
        init.parentList = parent;
        ++count;
        auto owned = std::make_unique<List>(init);
        owned->setAutoSaveEnabled(false);
        return data.addList(std::move(owned));
    }

    Outline()
    {
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("settings.json")));
        auto *workspace = new Workspace;
        workspace->setId(QStringLiteral("w1"));
        workspaces.setWorkspaces({workspace});
        workspaces.setActiveWorkspace(workspace);
        data.setWorkspaceManager(&workspaces);
        navigation = std::make_unique<NavigationManager>(*settings);
        navigation->setDataManager(&data);
        for (int a = 0; a < 10; ++a) {
            List *root = add(nullptr);
            roots.append(root);
            for (int b = 0; b < 10; ++b) {
                List *middle = add(root);
                for (int c = 0; c < 9; ++c)
                    add(middle);
            }
        }
        model = std::make_unique<SidebarOutlineModel>();
        model->setManagers(&data, navigation.get(), nullptr, nullptr, nullptr);
        model->reload();
        // Every list shows: the lists section is not cut off after four.
        model->toggleShowingAll(SidebarSection::lists);
        view = std::make_unique<SidebarOutlineView>(model.get());
        view->resize(260, 900);
        view->show();
        QApplication::processEvents();
    }
};

void BM_SidebarResetAndFirstLayout(benchmark::State &state)
{
    Outline outline;
    for (auto _ : state) {
        const double seconds = Bench::secondsOf([&] {
            outline.model->reload();
            // The first layout and paint of every visible row.
            const QPixmap frame = outline.view->viewport()->grab();
            benchmark::DoNotOptimize(frame.cacheKey());
        });
        state.SetIterationTime(seconds);
    }
    state.counters["lists"] = outline.count;
    state.counters["rows"] = double(outline.model->tree().nodesById.size());
}
BENCHMARK(BM_SidebarResetAndFirstLayout)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_SidebarDragMoveOfOneList(benchmark::State &state)
{
    Outline outline;
    List *moved = outline.roots.at(9);
    int round = 0;
    for (auto _ : state) {
        // Nest the last top-level list into the first, then take it out again, in turn.
        const bool nest = round++ % 2 == 0;
        outline.model->beginDrag({outline.model->indexOfPage(NavigationPage::items(ItemCollection::list(moved)))});
        std::unique_ptr<QMimeData> drag(
            outline.model->mimeData({outline.model->indexOfPage(NavigationPage::items(ItemCollection::list(moved)))}));
        const double seconds = Bench::secondsOf([&] {
            SidebarResolvedDrop drop;
            drop.kind = SidebarResolvedDrop::Kind::list;
            drop.listTarget = nest ? SidebarDropTarget::nest(outline.roots.at(0)->id())
                                   : SidebarDropTarget::insert(std::nullopt, 0);
            outline.model->performDrop(drop, drag.get());
            const QPixmap frame = outline.view->viewport()->grab();
            benchmark::DoNotOptimize(frame.cacheKey());
        });
        outline.model->endDrag();
        if (moved->parentId().has_value() != nest) {
            state.SkipWithError("the drop did not move the list");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SidebarDragMoveOfOneList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace
