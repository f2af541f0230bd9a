#include "Vostrel/focus/focussegment.h"

#include "platform/uuid.h"

#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

namespace Vostrel {

namespace {

// Stores `value` (an equal focused item may still be another object of the same record)
// and tells whether it differed.
template<typename T>
bool store(T &field, const T &value)
{
    const bool changed = !(field == value);
    field = value;
    return changed;
}

} // namespace

FocusSegment::FocusSegment(const Platform::Date &createdAt, const QString &id, QObject *parent)
    : QObject(parent)
    , m_id(id.isEmpty() ? Platform::newUuidString() : id)
    , m_createdAt(createdAt)
{
}

FocusSegment::~FocusSegment() = default;

void FocusSegment::setCreatedAt(const Platform::Date &createdAt)
{
    if (store(m_createdAt, createdAt))
        Q_EMIT createdAtChanged();
}

void FocusSegment::setCreatedBy(const std::optional<QString> &createdBy)
{
    if (store(m_createdBy, createdBy))
        Q_EMIT createdByChanged();
}

void FocusSegment::setUserId(const std::optional<QString> &userId)
{
    if (store(m_userId, userId))
        Q_EMIT userIdChanged();
}

void FocusSegment::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (store(m_workspaceId, workspaceId))
        Q_EMIT workspaceIdChanged();
}

void FocusSegment::setSessionId(const std::optional<QString> &sessionId)
{
    if (store(m_sessionId, sessionId))
        Q_EMIT sessionIdChanged();
}

void FocusSegment::setFocusedItemId(const std::optional<FocusItemId> &focusedItemId)
{
    if (store(m_focusedItemId, focusedItemId))
        Q_EMIT focusedItemIdChanged();
}

void FocusSegment::updateFrom(const FocusSegment &other)
{
    setCreatedBy(other.createdBy());
    setUserId(other.userId());
    setWorkspaceId(other.workspaceId());
    setSessionId(other.sessionId());
    setCreatedAt(other.createdAt());
    setCompletedAt(other.completedAt());
    setDeletedAt(other.deletedAt());
    setFocusedItemId(other.focusedItemId());
    setFocusedTitle(other.focusedTitle());
}

bool FocusSegment::isEqual(const FocusSegment &other) const
{
    return m_id == other.m_id && m_createdAt == other.m_createdAt && m_completedAt == other.m_completedAt
           && m_focusedItemId == other.m_focusedItemId && m_deletedAt == other.m_deletedAt;
}

RowWrite FocusSegment::rowValues() const
{
    const auto text = [](const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); };
    const auto time = [](const std::optional<Platform::Date> &value) {
        return value ? QVariant(value->iso8601String()) : QVariant();
    };
    const bool onTask = m_focusedItemId && m_focusedItemId->kind() == FocusItemId::Kind::task;
    const bool onList = m_focusedItemId && m_focusedItemId->kind() == FocusItemId::Kind::list;
    QVariantMap changes{
        {QStringLiteral("workspace_id"), text(m_workspaceId)},
        {QStringLiteral("user_id"), text(m_userId)},
        {QStringLiteral("created_by"), text(m_createdBy)},
        {QStringLiteral("created_at"), m_createdAt.iso8601String()},
        {QStringLiteral("started_at"), m_createdAt.iso8601String()},
        {QStringLiteral("completed_at"), time(m_completedAt)},
        {QStringLiteral("deleted_at"), time(m_deletedAt)},
        {QStringLiteral("session_id"), text(m_sessionId)},
        {QStringLiteral("focused_task_id"), onTask ? QVariant(m_focusedItemId->id()) : QVariant()},
        {QStringLiteral("focused_list_id"), onList ? QVariant(m_focusedItemId->id()) : QVariant()},
        {QStringLiteral("focused_title"), text(m_focusedTitle)},
    };
    QVariantMap row = changes;
    row.insert(QStringLiteral("id"), m_id);
    return RowWrite::upsert(QStringLiteral("focus_segments"), m_id, std::move(changes), std::move(row));
}

void FocusSegment::setCompletedAt(const std::optional<Platform::Date> &completedAt)
{
    if (store(m_completedAt, completedAt))
        Q_EMIT completedAtChanged();
}

void FocusSegment::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    if (store(m_deletedAt, deletedAt))
        Q_EMIT deletedAtChanged();
}

void FocusSegment::setFocusedItem(const std::optional<FocusItem> &focusedItem)
{
    if (store(m_focusedItem, focusedItem))
        Q_EMIT focusedItemChanged();
    // Also when equal: the stored title picks up a renamed record.
    setFocusedItemId(focusedItem ? std::optional(focusedItem->itemId()) : std::nullopt);
    setFocusedTitle(focusedItem ? std::optional(focusedItem->title()) : std::nullopt);
}

void FocusSegment::setFocusedTitle(const std::optional<QString> &focusedTitle)
{
    if (store(m_focusedTitle, focusedTitle))
        Q_EMIT focusedTitleChanged();
}

const QString FocusSegment::transferTypeIdentifier = QStringLiteral("com.brenvik.Vostrel.FocusSegment");

QJsonValue FocusSegment::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), m_id);
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(m_createdAt));
    if (m_completedAt)
        object.insert(QStringLiteral("completedAt"), coder.encodeDate(*m_completedAt));
    if (m_focusedItemId) {
        QJsonObject item{{QStringLiteral("type"), FocusItemId::typeName(m_focusedItemId->kind())},
                         {QStringLiteral("id"), m_focusedItemId->id()}};
        if (m_focusedTitle)
            item.insert(QStringLiteral("title"), *m_focusedTitle);
        object.insert(QStringLiteral("focusedItem"), item);
    }
    const auto optionalText = [&object](const char *key, const std::optional<QString> &value) {
        if (value)
            object.insert(QLatin1String(key), *value);
    };
    optionalText("createdBy", m_createdBy);
    optionalText("userId", m_userId);
    optionalText("workspaceId", m_workspaceId);
    optionalText("sessionId", m_sessionId);
    object.insert(QStringLiteral("deletedAt"), m_deletedAt ? coder.encodeDate(*m_deletedAt) : QJsonValue(QJsonValue::Null));
    return object;
}

std::expected<std::unique_ptr<FocusSegment>, Platform::JsonError> FocusSegment::fromJson(const QJsonValue &value,
                                                                                         const Platform::JsonCoder &coder)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("A focus segment is a JSON object.")});
    const QJsonObject object = value.toObject();
    const auto text = [&object](const char *key) -> std::expected<std::optional<QString>, Platform::JsonError> {
        const QJsonValue field = object.value(QLatin1String(key));
        if (field.isUndefined() || field.isNull())
            return std::nullopt;
        if (!field.isString())
            return std::unexpected(Platform::JsonError{QStringLiteral("\"%1\" is not text.").arg(QLatin1String(key))});
        return field.toString();
    };
    const auto date = [&object, &coder](const char *key) -> std::expected<std::optional<Platform::Date>, Platform::JsonError> {
        const QJsonValue field = object.value(QLatin1String(key));
        if (field.isUndefined() || field.isNull())
            return std::nullopt;
        return coder.decodeDate(field);
    };
    const auto id = text("id");
    if (!id)
        return std::unexpected(id.error());
    const auto createdAt = date("createdAt");
    if (!createdAt)
        return std::unexpected(createdAt.error());
    if (!*createdAt)
        return std::unexpected(Platform::JsonError{QStringLiteral("\"createdAt\" is missing.")});
    const QString segmentId = id->value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    auto segment = std::make_unique<FocusSegment>(**createdAt, segmentId);
    const auto completedAt = date("completedAt");
    const auto deletedAt = date("deletedAt");
    const auto createdBy = text("createdBy");
    const auto userId = text("userId");
    const auto workspaceId = text("workspaceId");
    const auto sessionId = text("sessionId");
    for (const auto *failed : {&createdBy, &userId, &workspaceId, &sessionId}) {
        if (!*failed)
            return std::unexpected(failed->error());
    }
    if (!completedAt)
        return std::unexpected(completedAt.error());
    if (!deletedAt)
        return std::unexpected(deletedAt.error());
    segment->setCompletedAt(*completedAt);
    segment->setCreatedBy(*createdBy);
    segment->setUserId(*userId);
    segment->setWorkspaceId(*workspaceId);
    segment->setSessionId(*sessionId);
    segment->setDeletedAt(*deletedAt);
    const QJsonValue item = object.value(QStringLiteral("focusedItem"));
    if (item.isObject()) {
        const QJsonObject itemObject = item.toObject();
        const QJsonValue itemId = itemObject.value(QStringLiteral("id"));
        const QJsonValue type = itemObject.value(QStringLiteral("type"));
        if (!itemId.isString() || !type.isString())
            return std::unexpected(Platform::JsonError{QStringLiteral("\"focusedItem\" needs a type and an id.")});
        if (type.toString() == QStringLiteral("task"))
            segment->setFocusedItemId(FocusItemId::task(itemId.toString()));
        else if (type.toString() == QStringLiteral("list"))
            segment->setFocusedItemId(FocusItemId::list(itemId.toString()));
        const QJsonValue title = itemObject.value(QStringLiteral("title"));
        if (title.isString())
            segment->setFocusedTitle(title.toString());
    } else if (!item.isUndefined() && !item.isNull()) {
        return std::unexpected(Platform::JsonError{QStringLiteral("\"focusedItem\" is not an object.")});
    }
    return segment;
}

QByteArray FocusSegment::transferData() const
{
    return Platform::encodeJSONText(toJson(Platform::JsonCoder::pasteboard())).value_or(QString()).toUtf8();
}

std::expected<std::unique_ptr<FocusSegment>, Platform::JsonError> FocusSegment::fromTransferData(const QByteArray &data)
{
    const std::expected<QJsonValue, Platform::JsonError> value = Platform::decodeJSONUtf8(data);
    if (!value)
        return std::unexpected(value.error());
    return fromJson(*value, Platform::JsonCoder::pasteboard());
}

qint64 FocusSegment::durationInSeconds(const Platform::Date &now) const
{
    const Platform::Date end = m_completedAt.value_or(now);
    // Integer division truncates toward zero, as whole seconds are counted.
    const qint64 seconds = (end.microsecondsSinceEpoch() - m_createdAt.microsecondsSinceEpoch()) / 1'000'000;
    return seconds < 1 ? 0 : seconds;
}

} // namespace Vostrel
