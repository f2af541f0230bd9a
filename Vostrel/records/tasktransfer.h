#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <vector>

class QMimeData;

namespace Vostrel {

class Task;

// How tasks leave a view as data (drags, copies) and come back.
//
// The transfer data of a task is its JSON form (taskToJson) with dates as seconds since
// 2001, under the type "com.brenvik.Vostrel.Task". A payload that holds several tasks keeps
// one JSON object per task in a JSON array, each read on its own.

// "com.brenvik.Vostrel.Task": every reader and writer of task data names this type.
const QString &taskTransferTypeIdentifier();

// The transfer data of one task; fails only when the task cannot be written as JSON.
std::expected<QByteArray, Platform::JsonError> taskTransferData(const Task &task);
// The text a task exports as: its display title ("New Task" for an empty title).
QString taskTransferText(const Task &task);

// The text put beside the task data: the plain-text form for a copy, the display title
// for a drag.
enum class TaskPasteboardText { plainText, displayTitle };

// The clipboard or drag payload of `tasks`: the task data under the task type and the texts
// as plain text (several texts joined by blank lines for a copy, by line breaks for a drag).
// A task that cannot be written is left out, text included. Null tasks are skipped.
std::unique_ptr<QMimeData> makeTaskMimeData(const QList<const Task *> &tasks, TaskPasteboardText text);

// What a receiver does with a task it gets.
enum class TaskTransferUse {
    // Reaches the live record by the id the data carries (a drop on an agent's view).
    reference,
    // Becomes a new record (paste, drop on a list): the copy gets a fresh id so it never
    // writes over the task it was copied from.
    insertion,
};

// Tasks decoded from transfer data. Every task is a detached object with saving switched off,
// so data from another place never writes a row by itself; the receiver switches saving on
// when it stores the task. Data that does not decode gives no task.
std::expected<std::unique_ptr<Task>, Platform::JsonError> taskFromTransferData(const QByteArray &data,
                                                                              TaskTransferUse use);

// The tasks of a dropped or pasted payload, in payload order. Only data under the task type
// counts: plain text, even text holding task JSON, is never read as a task. An entry that
// does not decode is skipped silently and the others are still read.
std::vector<std::unique_ptr<Task>> tasksFromMimeData(const QMimeData &data, TaskTransferUse use);

} // namespace Vostrel
