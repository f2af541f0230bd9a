#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Platform::UndoManager;

namespace {

// A value whose every change registers its inverse, as records do.
class Counter : public QObject
{
public:
    explicit Counter(UndoManager &undo) : m_undo(undo) {}
    int value = 0;
    void set(int v, const QString &name = {})
    {
        const int old = value;
        value = v;
        m_undo.registerUndo(this, [this, old] { set(old); });
        if (!name.isEmpty())
            m_undo.setActionName(name);
    }

private:
    UndoManager &m_undo;
};

void nextEventLoopTurn()
{
    QCoreApplication::processEvents();
}

} // namespace

TEST(UndoManager, UndoRedoUndoAgainThroughRegisteredInverses)
{
    UndoManager undo;
    Counter counter(undo);
    counter.set(1, QStringLiteral("Set to 1"));
    nextEventLoopTurn();
    counter.set(2, QStringLiteral("Set to 2"));
    nextEventLoopTurn();

    const struct Step
    {
        bool isUndo;
        int value;
        bool canUndo, canRedo;
        const char *undoName, *redoName;
    } steps[] = {
        {true, 1, true, true, "Set to 1", "Set to 2"},
        {true, 0, false, true, "", "Set to 1"},
        {false, 1, true, true, "Set to 1", "Set to 2"},
        {false, 2, true, false, "Set to 2", ""},
        {true, 1, true, true, "Set to 1", "Set to 2"},
        {false, 2, true, false, "Set to 2", ""},
    };
    int i = 0;
    for (const Step &s : steps) {
        s.isUndo ? undo.undo() : undo.redo();
        EXPECT_EQ(counter.value, s.value) << "step " << i;
        EXPECT_EQ(undo.canUndo(), s.canUndo) << "step " << i;
        EXPECT_EQ(undo.canRedo(), s.canRedo) << "step " << i;
        EXPECT_EQ(undo.undoActionName(), QString::fromLatin1(s.undoName)) << "step " << i;
        EXPECT_EQ(undo.redoActionName(), QString::fromLatin1(s.redoName)) << "step " << i;
        EXPECT_FALSE(undo.isUndoing() || undo.isRedoing());
        ++i;
    }
}

TEST(UndoManager, OneEventLoopTurnIsOneStep)
{
    UndoManager undo;
    Counter a(undo), b(undo);
    a.set(1);
    b.set(10);
    a.set(2, QStringLiteral("Edit"));
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit"));
    nextEventLoopTurn();
    b.set(20);
    nextEventLoopTurn();

    undo.undo();
    EXPECT_EQ(b.value, 10);
    EXPECT_EQ(a.value, 2);
    undo.undo();
    // Undone newest first, so a passes through 1 back to 0.
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(b.value, 10);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit"));
}

TEST(UndoManager, UndoingClosesTheStepBeingBuilt)
{
    UndoManager undo;
    Counter counter(undo);
    counter.set(5);
    undo.undo(); // same turn
    EXPECT_EQ(counter.value, 0);
    EXPECT_TRUE(undo.canRedo());
    nextEventLoopTurn();
    undo.redo();
    EXPECT_EQ(counter.value, 5);
}

TEST(UndoManager, NewChangeClearsRedo)
{
    UndoManager undo;
    Counter counter(undo);
    counter.set(1);
    nextEventLoopTurn();
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    counter.set(7);
    EXPECT_FALSE(undo.canRedo());
    undo.redo(); // nothing to redo
    EXPECT_EQ(counter.value, 7);
}

TEST(UndoManager, ExplicitGroupsNestAndSpanEventLoopTurns)
{
    UndoManager undo;
    Counter counter(undo);
    undo.beginUndoGrouping();
    counter.set(1);
    nextEventLoopTurn();
    undo.beginUndoGrouping();
    counter.set(2);
    undo.endUndoGrouping();
    nextEventLoopTurn();
    counter.set(3);
    undo.setActionName(QStringLiteral("Batch"));
    undo.endUndoGrouping();
    undo.endUndoGrouping(); // unbalanced end is ignored
    nextEventLoopTurn();

    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Batch"));
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Batch"));
    undo.redo();
    EXPECT_EQ(counter.value, 3);
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, WithoutGroupingByEventEachTurnNeedsExplicitGroups)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    Counter counter(undo);
    undo.beginUndoGrouping();
    counter.set(1);
    undo.endUndoGrouping();
    undo.beginUndoGrouping();
    counter.set(2);
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(counter.value, 1);
    undo.undo();
    EXPECT_EQ(counter.value, 0);
}

TEST(UndoManager, RemovingActionsByTargetAndAll)
{
    UndoManager undo;
    Counter a(undo), b(undo);
    a.set(1);
    nextEventLoopTurn();
    b.set(1);
    a.set(2);
    nextEventLoopTurn();
    b.set(2);
    nextEventLoopTurn();

    undo.removeAllActions(&b);
    undo.undo(); // the b-only step is gone; this is the mixed one, now only a's part
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 2);
    undo.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_FALSE(undo.canUndo());

    undo.removeAllActions();
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, ActionsOfDestroyedTargetsAreSkipped)
{
    UndoManager undo;
    Counter kept(undo);
    int plainRuns = 0;
    auto gone = std::make_unique<Counter>(undo);
    kept.set(1);
    gone->set(1);
    undo.registerUndo(nullptr, [&] { ++plainRuns; });
    nextEventLoopTurn();
    gone.reset();
    undo.undo();
    EXPECT_EQ(kept.value, 0);
    EXPECT_EQ(plainRuns, 1);
}

TEST(UndoManager, LevelsDropTheOldestSteps)
{
    UndoManager undo;
    Counter counter(undo);
    for (int v = 1; v <= 5; ++v) {
        counter.set(v);
        nextEventLoopTurn();
    }
    undo.setLevelsOfUndo(2);
    EXPECT_EQ(undo.levelsOfUndo(), 2);
    counter.set(6);
    nextEventLoopTurn();
    undo.undo();
    undo.undo();
    EXPECT_EQ(counter.value, 4);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, AnnouncesChanges)
{
    UndoManager undo;
    Counter counter(undo);
    QSignalSpy spy(&undo, &UndoManager::changed);
    counter.set(1);
    EXPECT_GE(spy.count(), 1);
    nextEventLoopTurn();
    spy.clear();
    undo.undo();
    EXPECT_GE(spy.count(), 1);
}
