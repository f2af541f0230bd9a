#include "recordops_fixture.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "platform/uuid.h"

#include <QtTest/QSignalSpy>

#include <algorithm>
#include <random>

using namespace Vostrel;

namespace {

// Random list and section operations with undo and redo while the store refuses writes now
// and then: once the faults stop and the retries ran, every row says what memory says.
class RecordOpsSoakTest : public RecordOpsFixture
{
protected:
    void SetUp() override
    {
        RecordOpsFixture::SetUp();
        execute(QStringLiteral("CREATE TABLE fault (failing INTEGER)"));
        execute(QStringLiteral("INSERT INTO fault VALUES (0)"));
        for (const QString &table : {QStringLiteral("lists"), QStringLiteral("list_sections")}) {
            for (const QString &when : {QStringLiteral("INSERT"), QStringLiteral("UPDATE")})
                execute(QStringLiteral("CREATE TRIGGER fault_%1_%2 BEFORE %2 ON %1 WHEN (SELECT failing FROM fault) "
                                       "BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                            .arg(table, when));
        }
    }

    void setFailing(bool failing) { execute(QStringLiteral("UPDATE fault SET failing = ?"), {failing ? 1 : 0}); }
};

TEST_F(RecordOpsSoakTest, NothingIsLostWhenWritesFailAndRecover)
{
    std::mt19937 random(20261217);
    QSignalSpy failures(&Vostrel::BatchSaveManager::shared(), &Vostrel::BatchSaveManager::flushFinished);
    QList<QPointer<List>> made;
    QList<QPointer<ListSection>> sections;
    const auto pick = [&](auto &pool) -> decltype(pool.value(0).data()) {
        pool.removeIf([](const auto &p) { return p.isNull(); });
        if (pool.isEmpty())
            return nullptr;
        return pool.at(qsizetype(random() % pool.size())).data();
    };

    for (int step = 0; step < 300; ++step) {
        if (step % 40 == 10)
            setFailing(true);
        if (step % 40 == 25)
            setFailing(false);
        clock->advance(std::chrono::milliseconds(7));
        switch (random() % 9) {
        case 0:
        case 1: {
            DataManager::NewList values;
            values.id = Platform::newUuidString();
            values.title = QStringLiteral("List %1").arg(step);
            values.parent = random() % 3 == 0 ? pick(made) : nullptr;
            if (values.parent && !manager->allLists().contains(values.parent->id()))
                values.parent = nullptr;
            made.append(manager->createList(values));
            break;
        }
        case 2:
            if (List *list = pick(made); list && manager->allLists().contains(list->id()))
                manager->deleteList(*list);
            break;
        case 3:
            if (List *list = pick(made); list && manager->allLists().contains(list->id()))
                list->setTitle(QStringLiteral("Renamed %1").arg(step));
            break;
        case 4:
            if (List *list = pick(made); list && manager->allLists().contains(list->id()))
                sections.append(manager->createSection(*list, QStringLiteral("S%1").arg(step), std::nullopt, random() % 2));
            break;
        case 5:
            if (ListSection *section = pick(sections)) {
                List *list = manager->list(section->listId());
                if (list && list->sections().contains(section))
                    manager->moveSection(*section, qsizetype(random() % (list->sections().size())), *list);
            }
            break;
        case 6:
            if (List *list = pick(made); list && manager->allLists().contains(list->id()))
                manager->moveList({list}, 0, manager->rootLists(), nullptr);
            break;
        case 7:
            if (undo.canUndo())
                undo.undo();
            break;
        case 8:
            if (undo.canRedo())
                undo.redo();
            break;
        }
        endTurn();
        if (step % 5 == 0) {
            Vostrel::BatchSaveManager::shared().flush();
            settle();
        }
    }
    EXPECT_TRUE(std::any_of(failures.cbegin(), failures.cend(), [](const QList<QVariant> &args) {
        return !args.at(0).toBool();
    }));

    setFailing(false);
    for (int round = 0; round < 8; ++round) {
        clock->advance(std::chrono::seconds(11)); // past every retry delay
        flush();
    }

    qsizetype checked = 0;
    for (const QPointer<List> &list : std::as_const(made)) {
        if (!list)
            continue;
        const auto stored = rows(QStringLiteral("SELECT title, rank, parent_id, deleted_at FROM lists WHERE id = ?"), {list->id()});
        ASSERT_EQ(stored.size(), 1) << list->title().toStdString();
        const QVariantMap &row = stored.first();
        EXPECT_EQ(row.value(QStringLiteral("title")).toString(), list->title());
        EXPECT_EQ(row.value(QStringLiteral("rank")).toString(), list->rank());
        EXPECT_EQ(row.value(QStringLiteral("parent_id")).isNull(), !list->parentId());
        EXPECT_EQ(row.value(QStringLiteral("deleted_at")).isNull(), manager->allLists().contains(list->id()));
        ++checked;
    }
    for (const QPointer<ListSection> &section : std::as_const(sections)) {
        if (!section)
            continue;
        const auto stored = rows(QStringLiteral("SELECT rank, deleted_at FROM list_sections WHERE id = ?"), {section->id()});
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.first().value(QStringLiteral("rank")).toString(), section->rank());
        EXPECT_EQ(stored.first().value(QStringLiteral("deleted_at")).isNull(), !section->deletedAt());
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

} // namespace
