#include "Vostrel/records/task.h"
#include "Vostrel/records/taskcoding.h"
#include "Vostrel/records/taskdescription.h"
#include "Vostrel/records/tasktransfer.h"
#include "Vostrel/store/batchsavemanager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

#include <gtest/gtest.h>

#include <limits>

using namespace Vostrel;

namespace {

std::unique_ptr<Task> makeTask(const QString &title, const QString &notes = {})
{
    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);
    task->setCreatedAt(Platform::Date::fromSecondsSinceReferenceDate(700'000'000.0));
    task->setTitle(title);
    if (!notes.isEmpty())
        task->setNotes(notes);
    task->setListId(QStringLiteral("list-1"));
    task->setRankInList(QStringLiteral("mmmmmmmmmmmmabc"));
    task->setAutoSaveEnabled(true);
    return task;
}

bool isQueued(const Task *task)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    for (const PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
        if (pending.object == task)
            return true;
    }
    return false;
}

QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(TaskTransfer, TypeIdentifier)
{
    EXPECT_EQ(taskTransferTypeIdentifier(), QStringLiteral("com.brenvik.Vostrel.Task"));
}

TEST(TaskTransfer, TransferDataIsTheTaskJsonWithSecondsSince2001)
{
    const auto task = makeTask(QString());
    EXPECT_EQ(taskTransferText(*task), QStringLiteral("New Task"));
    const auto data = taskTransferData(*task);
    ASSERT_TRUE(data.has_value());
    const QJsonObject object = QJsonDocument::fromJson(*data).object();
    EXPECT_EQ(object.value(QStringLiteral("title")), QJsonValue(QString()));
    EXPECT_EQ(object.value(QStringLiteral("createdAt")), QJsonValue(700'000'000.0));
    EXPECT_EQ(object.value(QStringLiteral("id")).toString(), task->id());
}

TEST(TaskTransfer, PayloadCarriesTheTextOfItsUse)
{
    const auto first = makeTask(QStringLiteral("Call"), QStringLiteral("Ask about the boiler"));
    const auto second = makeTask(QString());
    struct Case
    {
        const char *name;
        QList<const Task *> tasks;
        TaskPasteboardText text;
        QString expected;
    };
    const Case cases[] = {
        {"copy of one", {first.get()}, TaskPasteboardText::plainText, taskPlainText(*first)},
        {"drag of one", {first.get()}, TaskPasteboardText::displayTitle, QStringLiteral("Call")},
        {"copy of two", {first.get(), second.get()}, TaskPasteboardText::plainText,
         taskPlainText(*first) + QStringLiteral("\n\n") + taskPlainText(*second)},
        {"drag of two", {first.get(), second.get()}, TaskPasteboardText::displayTitle, QStringLiteral("Call\nNew Task")},
    };
    for (const Case &c : cases) {
        const auto data = makeTaskMimeData(c.tasks, c.text);
        EXPECT_EQ(data->text(), c.expected) << c.name;
        ASSERT_TRUE(data->hasFormat(taskTransferTypeIdentifier())) << c.name;
        const auto received = tasksFromMimeData(*data, TaskTransferUse::reference);
        ASSERT_EQ(qsizetype(received.size()), c.tasks.size()) << c.name;
        for (qsizetype i = 0; i < c.tasks.size(); ++i) {
            EXPECT_EQ(received[i]->id(), c.tasks[i]->id()) << c.name;
            EXPECT_EQ(received[i]->title(), c.tasks[i]->title()) << c.name;
        }
    }
}

TEST(TaskTransfer, OneTaskIsWrittenAsItsOwnObject)
{
    const auto task = makeTask(QStringLiteral("Call"));
    const auto data = makeTaskMimeData({task.get()}, TaskPasteboardText::displayTitle);
    EXPECT_EQ(data->data(taskTransferTypeIdentifier()), *taskTransferData(*task));
}

TEST(TaskTransfer, TaskThatCannotBeWrittenIsLeftOutWithItsText)
{
    const auto good = makeTask(QStringLiteral("Good"));
    const auto bad = makeTask(QStringLiteral("Bad"));
    bad->setAutoSaveEnabled(false);
    bad->setLocation(MapItem(MapItem::Coordinate{std::numeric_limits<double>::infinity(), 0}, std::nullopt));
    const auto data = makeTaskMimeData({bad.get(), good.get(), nullptr}, TaskPasteboardText::displayTitle);
    EXPECT_EQ(data->text(), QStringLiteral("Good"));
    const auto received = tasksFromMimeData(*data, TaskTransferUse::reference);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->id(), good->id());

    const auto none = makeTaskMimeData({bad.get()}, TaskPasteboardText::plainText);
    EXPECT_FALSE(none->hasFormat(taskTransferTypeIdentifier()));
    EXPECT_FALSE(none->hasText());
}

TEST(TaskTransfer, OnlyDataUnderTheTaskTypeIsRead)
{
    const auto task = makeTask(QStringLiteral("Call"));
    QMimeData textOnly;
    textOnly.setText(QString::fromUtf8(*taskTransferData(*task)));
    EXPECT_TRUE(tasksFromMimeData(textOnly, TaskTransferUse::reference).empty());

    QMimeData otherType;
    otherType.setData(QStringLiteral("application/json"), *taskTransferData(*task));
    EXPECT_TRUE(tasksFromMimeData(otherType, TaskTransferUse::insertion).empty());
}

TEST(TaskTransfer, EntriesThatDoNotDecodeAreSkipped)
{
    const auto task = makeTask(QStringLiteral("Call"));
    const QJsonObject good = *taskToJson(*task);
    QJsonObject isoDates = *taskToJson(*task, Platform::JsonCoder::row());
    QJsonObject noId = good;
    noId.remove(QStringLiteral("id"));

    struct Case
    {
        const char *name;
        QByteArray payload;
        size_t decoded;
    };
    const Case cases[] = {
        {"dates as ISO text", json(isoDates), 0},
        {"not JSON", QByteArrayLiteral("{\"id\": "), 0},
        {"empty", QByteArray(), 0},
        {"a bare number", QByteArrayLiteral("12"), 0},
        {"good among bad", json(QJsonArray{isoDates, good, noId, 5, good}), 2},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(taskTransferTypeIdentifier(), c.payload);
        EXPECT_EQ(tasksFromMimeData(data, TaskTransferUse::reference).size(), c.decoded) << c.name;
    }
    EXPECT_FALSE(taskFromTransferData(json(isoDates), TaskTransferUse::reference).has_value());
    EXPECT_FALSE(taskFromTransferData(QByteArrayLiteral("nonsense"), TaskTransferUse::reference).has_value());
}

TEST(TaskTransfer, SameTaskTwiceGivesTwoSeparateObjects)
{
    const auto task = makeTask(QStringLiteral("Call"));
    const QJsonObject object = *taskToJson(*task);
    QMimeData data;
    data.setData(taskTransferTypeIdentifier(), json(QJsonArray{object, object}));
    const auto received = tasksFromMimeData(data, TaskTransferUse::reference);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].get(), received[1].get());
    EXPECT_EQ(received[0]->id(), task->id());
    EXPECT_EQ(received[1]->id(), task->id());
}

TEST(TaskTransfer, ReceivedTasksAreDetachedAndInsertedCopiesGetAFreshId)
{
    const auto source = makeTask(QStringLiteral("Call"), QStringLiteral("notes"));
    const auto data = makeTaskMimeData({source.get()}, TaskPasteboardText::plainText);

    struct Case
    {
        TaskTransferUse use;
        bool keepsId;
    };
    for (const Case &c : {Case{TaskTransferUse::reference, true}, Case{TaskTransferUse::insertion, false}}) {
        auto received = tasksFromMimeData(*data, c.use);
        ASSERT_EQ(received.size(), 1u);
        Task &task = *received[0];
        EXPECT_EQ(task.id() == source->id(), c.keepsId);
        EXPECT_FALSE(task.id().isEmpty());
        EXPECT_EQ(task.title(), source->title());
        EXPECT_EQ(task.notes(), source->notes());
        EXPECT_EQ(task.rankInList(), source->rankInList());

        // Saving stays off until the receiver stores the task: editing it writes nothing.
        EXPECT_FALSE(task.autoSaveEnabled());
        task.setTitle(QStringLiteral("Changed by the receiver"));
        task.setListId(QStringLiteral("list-2"));
        EXPECT_FALSE(isQueued(&task));
        EXPECT_EQ(task.rankInList(), source->rankInList());

        auto single = taskFromTransferData(data->data(taskTransferTypeIdentifier()), c.use);
        ASSERT_TRUE(single.has_value());
        EXPECT_FALSE((*single)->autoSaveEnabled());
        EXPECT_EQ((*single)->id() == source->id(), c.keepsId);
    }

    // Two pastes of the same copy are two new tasks.
    const auto first = tasksFromMimeData(*data, TaskTransferUse::insertion);
    const auto second = tasksFromMimeData(*data, TaskTransferUse::insertion);
    EXPECT_NE(first[0]->id(), second[0]->id());
}
