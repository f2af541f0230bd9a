#include "Vostrel/records/tasktransfer.h"

#include "Vostrel/records/task.h"
#include "Vostrel/records/taskcoding.h"
#include "Vostrel/records/taskdescription.h"
#include "platform/uuid.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QMimeData>

namespace Vostrel {

namespace {

// A decoded task, detached: saving stays off, and a copy to insert takes a new id.
std::expected<std::unique_ptr<Task>, Platform::JsonError> receivedTask(const QJsonValue &value, TaskTransferUse use)
{
    auto task = taskFromJson(value, Platform::JsonCoder::pasteboard());
    if (!task)
        return std::unexpected(task.error());
    (*task)->setAutoSaveEnabled(false);
    if (use == TaskTransferUse::insertion)
        (*task)->setId(Platform::newUuidString());
    return std::move(*task);
}

std::expected<QJsonValue, Platform::JsonError> parse(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(Platform::JsonError{QStringLiteral("The given data was not valid JSON: %1")
                                                       .arg(error.errorString())});
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

} // namespace

const QString &taskTransferTypeIdentifier()
{
    static const QString identifier = QStringLiteral("com.brenvik.Vostrel.Task");
    return identifier;
}

std::expected<QByteArray, Platform::JsonError> taskTransferData(const Task &task)
{
    auto object = taskToJson(task, Platform::JsonCoder::pasteboard());
    if (!object)
        return std::unexpected(object.error());
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}

QString taskTransferText(const Task &task)
{
    return task.displayTitle();
}

std::unique_ptr<QMimeData> makeTaskMimeData(const QList<const Task *> &tasks, TaskPasteboardText text)
{
    QJsonArray objects;
    QStringList texts;
    for (const Task *task : tasks) {
        if (!task)
            continue;
        auto object = taskToJson(*task, Platform::JsonCoder::pasteboard());
        if (!object)
            continue;
        objects.append(*object);
        texts.append(text == TaskPasteboardText::plainText ? taskPlainText(*task) : taskTransferText(*task));
    }

    auto data = std::make_unique<QMimeData>();
    if (objects.isEmpty())
        return data;
    // One task is its own object, as its transfer data; several travel as an array.
    const QJsonDocument document = objects.size() == 1 ? QJsonDocument(objects.first().toObject())
                                                       : QJsonDocument(objects);
    data->setData(taskTransferTypeIdentifier(), document.toJson(QJsonDocument::Compact));
    data->setText(texts.join(text == TaskPasteboardText::plainText ? QStringLiteral("\n\n")
                                                                    : QStringLiteral("\n")));
    return data;
}

std::expected<std::unique_ptr<Task>, Platform::JsonError> taskFromTransferData(const QByteArray &data,
                                                                              TaskTransferUse use)
{
    auto value = parse(data);
    if (!value)
        return std::unexpected(value.error());
    return receivedTask(*value, use);
}

std::vector<std::unique_ptr<Task>> tasksFromMimeData(const QMimeData &data, TaskTransferUse use)
{
    std::vector<std::unique_ptr<Task>> tasks;
    if (!data.hasFormat(taskTransferTypeIdentifier()))
        return tasks;
    auto value = parse(data.data(taskTransferTypeIdentifier()));
    if (!value)
        return tasks;
    const QJsonArray entries = value->isArray() ? value->toArray() : QJsonArray{*value};
    for (const QJsonValue &entry : entries) {
        if (auto task = receivedTask(entry, use))
            tasks.push_back(std::move(*task));
    }
    return tasks;
}

} // namespace Vostrel
