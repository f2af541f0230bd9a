#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QStringList>

#include <expected>
#include <memory>

namespace Vostrel {

class Task;

// The JSON form of a whole task, the one form in which tasks travel between views (pasteboard
// items, drags, look-ups). It is neither the "tasks" row nor anything sent to the backend.
// Times follow `coder`; every caller uses the pasteboard form (seconds since 2001).

// The 28 keys of the form in coding order. The place is carried under "location".
const QStringList &taskCodingKeys();

// "priority", "closedAt" and "deletedAt" are always written (null when empty); other empty
// optionals, an assignment without an assignee and "updatedBy" are left out. Durations are
// written as whole seconds. Fails only when a value cannot be written as JSON (a place whose
// coordinate is not a finite number).
std::expected<QJsonObject, Platform::JsonError>
taskToJson(const Task &task, const Platform::JsonCoder &coder = Platform::JsonCoder::pasteboard());

// A new task read from the form, filled with saving off and handed back with saving on; it
// is a detached object that the caller decides to store or not. "id", "createdAt" and
// "title" are required; a missing rank is made from the decoded creation time. A missing
// required key, a value of the wrong type or a nested value that does not decode fails the
// whole task. Unknown keys are ignored.
std::expected<std::unique_ptr<Task>, Platform::JsonError>
taskFromJson(const QJsonValue &value, const Platform::JsonCoder &coder = Platform::JsonCoder::pasteboard());

} // namespace Vostrel
