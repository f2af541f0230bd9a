#include "Vostrel/records/list.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;

namespace {

// Lists in a forest that each step reshapes; the outline is fed by hand.
class SidebarTreeDiffTest : public ::testing::Test
{
protected:
    List *make(const QString &id)
    {
        List::Init init;
        init.id = id;
        init.title = id;
        init.rank = id;
        auto list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        owned.push_back(std::move(list));
        return owned.back().get();
    }

    SidebarTreeInputs inputs() const
    {
        SidebarTreeInputs in;
        in.generalPages = {*NavigationPage::builtInPage(u"today"), *NavigationPage::builtInPage(u"inbox")};
        in.rootLists = roots;
        const auto children = this->children;
        in.childLists = [children](const List &list) { return children.value(&list); };
        in.collapsedSections = collapsed;
        return in;
    }

    // What a model made afresh from the same inputs shows.
    SidebarOutlineModel::Snapshot fresh() const
    {
        SidebarOutlineModel model;
        model.setInputs(inputs(), false);
        return model.outlineSnapshot();
    }

    QString nodeId(List *list) const
    {
        return QStringLiteral("page.") + NavigationPage::items(ItemCollection::list(list)).id();
    }

    std::vector<std::unique_ptr<List>> owned;
    QList<List *> roots;
    QHash<const List *, QList<List *>> children;
    QSet<SidebarSection> collapsed;
};

TEST_F(SidebarTreeDiffTest, LaterReloadsMoveInsertAndRemoveRowsInsteadOfResetting)
{
    List *home = make(QStringLiteral("home"));
    List *work = make(QStringLiteral("work"));
    List *garden = make(QStringLiteral("garden"));
    roots = {home, work};
    children[home] = {garden};
    SidebarOutlineModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setInputs(inputs());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    // Renaming changes no ids: nothing moves, and the row says the new title.
    const QPersistentModelIndex gardenRow = model.indexOfNode(nodeId(garden));
    ASSERT_TRUE(gardenRow.isValid());
    garden->setTitle(QStringLiteral("Vegetables"));
    model.setInputs(inputs());
    EXPECT_EQ(inserted.count() + removed.count() + moved.count(), 0);
    EXPECT_EQ(gardenRow.data(Qt::DisplayRole).toString(), u"Vegetables");

    // Another parent: the row moves and its persistent index follows it.
    children[home].clear();
    children[work] = {garden};
    model.setInputs(inputs());
    EXPECT_EQ(moved.count(), 1);
    ASSERT_TRUE(gardenRow.isValid());
    EXPECT_EQ(gardenRow.parent(), model.indexOfNode(nodeId(work)));
    EXPECT_EQ(model.node(gardenRow)->id, nodeId(garden));

    // Archived: removed, and never reset.
    children[work].clear();
    model.setInputs(inputs());
    EXPECT_FALSE(gardenRow.isValid());
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.outlineSnapshot(), fresh());

    // A collapsed section keeps its header and loses its rows; they come back on expanding.
    collapsed = {SidebarSection::lists};
    model.setInputs(inputs());
    EXPECT_FALSE(model.indexOfNode(nodeId(home)).isValid());
    EXPECT_TRUE(model.indexOfNode(QStringLiteral("header.lists")).isValid());
    collapsed.clear();
    model.setInputs(inputs());
    EXPECT_TRUE(model.indexOfNode(nodeId(home)).isValid());
    EXPECT_EQ(model.outlineSnapshot(), fresh());
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarTreeDiffTest, SeededReshapesAlwaysEndInTheTreeAFreshModelShows)
{
    for (int k = 0; k < 24; ++k)
        make(QStringLiteral("l%1").arg(k, 2, 10, QLatin1Char('0')));
    QRandomGenerator random(20261217);
    const auto reshape = [&] {
        roots.clear();
        children.clear();
        QList<List *> placed;
        for (const auto &list : owned) {
            const int choice = int(random.bounded(10));
            if (choice == 0)
                continue; // archived this round
            if (placed.isEmpty() || choice < 5)
                roots.insert(qsizetype(random.bounded(int(roots.size()) + 1)), list.get());
            else {
                List *parent = placed.at(qsizetype(random.bounded(int(placed.size()))));
                auto &siblings = children[parent];
                siblings.insert(qsizetype(random.bounded(int(siblings.size()) + 1)), list.get());
            }
            placed.append(list.get());
        }
        collapsed = random.bounded(8) == 0 ? QSet<SidebarSection>{SidebarSection::lists} : QSet<SidebarSection>{};
    };
    SidebarOutlineModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    reshape();
    model.setInputs(inputs());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    for (int step = 0; step < 150; ++step) {
        // A row that survives keeps its persistent index, wherever it goes.
        List *watched = owned.at(size_t(random.bounded(int(owned.size())))).get();
        const QPersistentModelIndex before = model.indexOfNode(nodeId(watched));
        reshape();
        model.setInputs(inputs());
        ASSERT_EQ(model.outlineSnapshot(), fresh()) << "step " << step;
        const QModelIndex after = model.indexOfNode(nodeId(watched));
        if (before.isValid() && after.isValid()) {
            ASSERT_EQ(QModelIndex(before), after) << "step " << step;
        }
        if (!after.isValid()) {
            ASSERT_FALSE(before.isValid()) << "step " << step;
        }
    }
    EXPECT_EQ(resets.count(), 0);
}

} // namespace
