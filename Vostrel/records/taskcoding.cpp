#include "Vostrel/records/taskcoding.h"

#include "Vostrel/records/locationdata.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/datetexts.h"
#include "Vostrel/values/rank.h"
#include "platform/try.h"

#include <QtCore/QJsonArray>

#include <cmath>

namespace Vostrel {

namespace {

using Platform::JsonError;

template<typename T>
using Decoded = std::expected<T, JsonError>;

JsonError keyError(const QString &key, const QString &message)
{
    return JsonError{QStringLiteral("\"%1\": %2").arg(key, message)};
}

JsonError missingKey(const QString &key)
{
    return JsonError{QStringLiteral("No value associated with key \"%1\".").arg(key)};
}

bool isAbsent(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull();
}

// Reads an optional member through `read`; a missing key or null is none.
template<typename Read>
auto decodeIfPresent(const QJsonObject &object, const QString &key, Read read)
    -> Decoded<std::optional<typename std::invoke_result_t<Read, const QJsonValue &>::value_type>>
{
    using T = typename std::invoke_result_t<Read, const QJsonValue &>::value_type;
    if (isAbsent(object, key))
        return std::optional<T>();
    auto decoded = read(object.value(key));
    if (!decoded)
        return std::unexpected(keyError(key, decoded.error().message));
    return std::optional<T>(std::move(*decoded));
}

template<typename Read>
auto decodeRequired(const QJsonObject &object, const QString &key, Read read)
    -> Decoded<typename std::invoke_result_t<Read, const QJsonValue &>::value_type>
{
    if (isAbsent(object, key))
        return std::unexpected(missingKey(key));
    auto decoded = read(object.value(key));
    if (!decoded)
        return std::unexpected(keyError(key, decoded.error().message));
    return std::move(*decoded);
}

Decoded<QString> readString(const QJsonValue &value)
{
    if (!value.isString())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode String but found another value instead.")});
    return value.toString();
}

Decoded<bool> readBool(const QJsonValue &value)
{
    if (!value.isBool())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode Bool but found another value instead.")});
    return value.toBool();
}

Decoded<Task::Duration> readDuration(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode Double but found another value instead.")});
    return Task::Duration(value.toDouble());
}

Decoded<QStringList> readStrings(const QJsonValue &value)
{
    if (!value.isArray())
        return std::unexpected(JsonError{QStringLiteral("Expected an array.")});
    QStringList out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isString())
            return std::unexpected(JsonError{QStringLiteral("Expected an array of strings.")});
        out.append(element.toString());
    }
    return out;
}

QJsonValue dateOrNull(const std::optional<Platform::Date> &date, const Platform::JsonCoder &coder)
{
    return date ? coder.encodeDate(*date) : QJsonValue(QJsonValue::Null);
}

// Whole seconds: the form keeps no fraction of a second.
QJsonValue durationValue(Task::Duration duration)
{
    return QJsonValue(wholeSeconds(duration));
}

} // namespace

const QStringList &taskCodingKeys()
{
    static const QStringList keys{
        QStringLiteral("id"),            QStringLiteral("createdAt"),       QStringLiteral("title"),
        QStringLiteral("priority"),      QStringLiteral("duration"),        QStringLiteral("focusedDuration"),
        QStringLiteral("date"),          QStringLiteral("deadline"),        QStringLiteral("hasTime"),
        QStringLiteral("notes"),         QStringLiteral("statusId"),        QStringLiteral("closedAt"),
        QStringLiteral("rankInDate"),    QStringLiteral("rankInList"),      QStringLiteral("location"),
        QStringLiteral("recurrence"),    QStringLiteral("recurringTaskId"), QStringLiteral("subtasks"),
        QStringLiteral("attachments"),   QStringLiteral("attachedNoteIds"), QStringLiteral("listId"),
        QStringLiteral("sectionId"),     QStringLiteral("assignment"),      QStringLiteral("source"),
        QStringLiteral("createdBy"),     QStringLiteral("workspaceId"),     QStringLiteral("updatedBy"),
        QStringLiteral("deletedAt"),
    };
    return keys;
}

std::expected<QJsonObject, JsonError> taskToJson(const Task &task, const Platform::JsonCoder &coder)
{
    QJsonObject object;
    const auto putText = [&object](const QString &key, const std::optional<QString> &text) {
        if (text)
            object.insert(key, *text);
    };
    const auto putDate = [&object, &coder](const QString &key, const std::optional<Platform::Date> &date) {
        if (date)
            object.insert(key, coder.encodeDate(*date));
    };

    object.insert(QStringLiteral("id"), task.id());
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(task.createdAt()));
    object.insert(QStringLiteral("title"), task.title());
    object.insert(QStringLiteral("priority"),
                  task.priority() ? priorityToJson(*task.priority()) : QJsonValue(QJsonValue::Null));
    if (const auto duration = task.duration())
        object.insert(QStringLiteral("duration"), durationValue(*duration));
    if (const auto focused = task.focusedDuration())
        object.insert(QStringLiteral("focusedDuration"), durationValue(*focused));
    putDate(QStringLiteral("date"), task.date());
    putDate(QStringLiteral("deadline"), task.deadline());
    object.insert(QStringLiteral("hasTime"), task.hasTime());
    putText(QStringLiteral("notes"), task.notes());
    putText(QStringLiteral("statusId"), task.statusId());
    object.insert(QStringLiteral("closedAt"), dateOrNull(task.closedAt(), coder));
    object.insert(QStringLiteral("rankInDate"), task.rankInDate());
    object.insert(QStringLiteral("rankInList"), task.rankInList());
    if (const auto location = task.location()) {
        const LocationData data = LocationData::fromMapItem(*location);
        if (!std::isfinite(data.latitude()) || !std::isfinite(data.longitude()))
            return std::unexpected(keyError(QStringLiteral("location"),
                                            QStringLiteral("Unable to encode a coordinate that is not a finite number.")));
        object.insert(QStringLiteral("location"), data.toJson(coder));
    }
    if (const auto recurrence = task.recurrence())
        object.insert(QStringLiteral("recurrence"), recurrence->toJson(coder));
    putText(QStringLiteral("recurringTaskId"), task.recurringTaskId());
    object.insert(QStringLiteral("subtasks"), Platform::encodeList(task.subtasks(), coder));
    object.insert(QStringLiteral("attachments"), Platform::encodeList(task.attachments(), coder));
    object.insert(QStringLiteral("attachedNoteIds"), QJsonArray::fromStringList(task.attachedNoteIds()));
    putText(QStringLiteral("listId"), task.listId());
    putText(QStringLiteral("sectionId"), task.sectionId());
    // A delegation time alone names nobody; it only comes with a stored row.
    const TaskAssignment assignment = task.assignment();
    if (assignment.assigneeId() || assignment.aiAssignee())
        object.insert(QStringLiteral("assignment"), assignment.toJson(coder));
    if (const auto source = task.source())
        object.insert(QStringLiteral("source"), source->toJson(coder));
    putText(QStringLiteral("createdBy"), task.createdBy());
    putText(QStringLiteral("workspaceId"), task.workspaceId());
    object.insert(QStringLiteral("deletedAt"), dateOrNull(task.deletedAt(), coder));
    return object;
}

std::expected<std::unique_ptr<Task>, JsonError> taskFromJson(const QJsonValue &value,
                                                             const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode a task object but found another value instead.")});
    const QJsonObject object = value.toObject();

    const auto readDate = [&coder](const QJsonValue &v) { return coder.decodeDate(v); };
    const auto readText = [](const QJsonValue &v) { return readString(v); };
    const auto optionalText = [&object, &readText](const QString &key) {
        return decodeIfPresent(object, key, readText);
    };
    const auto optionalDate = [&object, &readDate](const QString &key) {
        return decodeIfPresent(object, key, readDate);
    };

    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);

    // Filled in the order of the keys, through the ordinary setters; saving is off, so
    // nothing is queued, re-ranked or dated meanwhile.
    task->setId(VTRY(decodeRequired(object, QStringLiteral("id"), readText)));
    task->setCreatedAt(VTRY(decodeRequired(object, QStringLiteral("createdAt"), readDate)));
    task->setTitle(VTRY(decodeRequired(object, QStringLiteral("title"), readText)));
    task->setPriority(VTRY(decodeIfPresent(object, QStringLiteral("priority"), priorityFromJson)));
    if (auto duration = VTRY(decodeIfPresent(object, QStringLiteral("duration"), readDuration)))
        task->setDuration(duration);
    if (auto focused = VTRY(decodeIfPresent(object, QStringLiteral("focusedDuration"), readDuration)))
        task->setFocusedDuration(focused);
    task->setDate(VTRY(optionalDate(QStringLiteral("date"))));
    task->setDeadline(VTRY(optionalDate(QStringLiteral("deadline"))));
    task->setHasTime(VTRY(decodeIfPresent(object, QStringLiteral("hasTime"), readBool)).value_or(false));
    task->setNotes(VTRY(optionalText(QStringLiteral("notes"))));
    task->setStatusId(VTRY(optionalText(QStringLiteral("statusId"))));
    task->setClosedAt(VTRY(optionalDate(QStringLiteral("closedAt"))));
    // Ranks made from the creation time, not from now, keep such a task where its age puts it.
    const auto rankInDate = VTRY(optionalText(QStringLiteral("rankInDate")));
    task->setRankInDate(rankInDate.value_or(generateRank(task->createdAt())));
    const auto rankInList = VTRY(optionalText(QStringLiteral("rankInList")));
    task->setRankInList(rankInList.value_or(generateRank(task->createdAt())));
    const auto location = VTRY(decodeIfPresent(object, QStringLiteral("location"), [&coder](const QJsonValue &v) {
        return LocationData::fromJson(v, coder);
    }));
    task->setLocation(location ? std::optional(location->toMapItem()) : std::nullopt);
    task->setRecurrence(VTRY(decodeIfPresent(object, QStringLiteral("recurrence"), [&coder](const QJsonValue &v) {
        return Recurrence::fromJson(v, coder);
    })));
    task->setRecurringTaskId(VTRY(optionalText(QStringLiteral("recurringTaskId"))));
    task->setSubtasks(VTRY(decodeIfPresent(object, QStringLiteral("subtasks"), [&coder](const QJsonValue &v) {
                          return Platform::decodeList<Subtask>(v, coder);
                      })).value_or(QList<Subtask>()));
    task->setAttachments(VTRY(decodeIfPresent(object, QStringLiteral("attachments"), [&coder](const QJsonValue &v) {
                             return Platform::decodeList<Attachment>(v, coder);
                         })).value_or(QList<Attachment>()));
    task->setAttachedNoteIds(
        VTRY(decodeIfPresent(object, QStringLiteral("attachedNoteIds"), readStrings)).value_or(QStringList()));
    task->setListId(VTRY(optionalText(QStringLiteral("listId"))));
    task->setSectionId(VTRY(optionalText(QStringLiteral("sectionId"))));
    task->setAssignment(VTRY(decodeIfPresent(object, QStringLiteral("assignment"), [&coder](const QJsonValue &v) {
                            return TaskAssignment::fromJson(v, coder);
                        })).value_or(TaskAssignment()));
    task->setSource(VTRY(decodeIfPresent(object, QStringLiteral("source"), [&coder](const QJsonValue &v) {
        return TaskSource::fromJson(v, coder);
    })));
    task->setCreatedBy(VTRY(optionalText(QStringLiteral("createdBy"))));
    task->setWorkspaceId(VTRY(optionalText(QStringLiteral("workspaceId"))));
    task->setUpdatedBy(VTRY(optionalText(QStringLiteral("updatedBy"))));
    task->setDeletedAt(VTRY(optionalDate(QStringLiteral("deletedAt"))));

    task->setAutoSaveEnabled(true);
    return task;
}

} // namespace Vostrel
