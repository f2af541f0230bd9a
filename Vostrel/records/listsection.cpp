#include "Vostrel/records/listsection.h"

#include "Vostrel/records/list.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/uuid.h"

#include <QtCore/QJsonObject>

namespace Vostrel {

namespace {

using Platform::JsonError;

std::expected<QString, JsonError> requiredString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::unexpected(JsonError{QStringLiteral("No value associated with key \"%1\".").arg(key)});
    if (!value.isString())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode String for key \"%1\".").arg(key)});
    return value.toString();
}

} // namespace

ListSection::ListSection(const List &list, const QString &title, QObject *parent)
    : QObject(parent)
    , m_id(Platform::newUuidString())
    , m_listId(list.id())
    , m_workspaceId(list.workspaceId())
    , m_title(title)
    , m_rank(generateRank(Platform::Date::now()))
{
}

ListSection::ListSection(QString id, QString listId, std::optional<QString> workspaceId, QString title, QString rank)
    : m_id(std::move(id))
    , m_listId(std::move(listId))
    , m_workspaceId(std::move(workspaceId))
    , m_title(std::move(title))
    , m_rank(std::move(rank))
{
}

ListSection::~ListSection()
{
    BatchSaveManager::shared().forget(this);
}

void ListSection::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    assignField(this, m_deletedAt, deletedAt, &ListSection::deletedAtChanged, QStringLiteral("_deletedAt"));
}

void ListSection::setTitle(const QString &title)
{
    assignField(this, m_title, title, &ListSection::titleChanged, QStringLiteral("_title"));
}

void ListSection::setRank(const QString &rank)
{
    assignField(this, m_rank, rank, &ListSection::rankChanged, QStringLiteral("_rank"));
}

QMap<QString, QVariantMap> ListSection::columnValues() const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("listId"), {{QStringLiteral("list_id"), m_listId}});
    columns.insert(QStringLiteral("workspaceId"),
                   {{QStringLiteral("workspace_id"), m_workspaceId ? QVariant(*m_workspaceId) : QVariant()}});
    columns.insert(QStringLiteral("deletedAt"),
                   {{QStringLiteral("deleted_at"), m_deletedAt ? QVariant(m_deletedAt->iso8601String()) : QVariant()}});
    columns.insert(QStringLiteral("title"), {{QStringLiteral("title"), m_title}});
    columns.insert(QStringLiteral("rank"), {{QStringLiteral("rank"), m_rank}});
    return columns;
}

QList<RowWrite> ListSection::rowWrites(const ChangeSet &changed) const
{
    return {upsertRowWrite(QStringLiteral("list_sections"), m_id, columnValues(), changed)};
}

std::expected<std::unique_ptr<ListSection>, JsonError> ListSection::fromJson(const QJsonValue &value,
                                                                           const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode a section object.")});
    const QJsonObject object = value.toObject();
    auto id = requiredString(object, QStringLiteral("id"));
    if (!id)
        return std::unexpected(id.error());
    auto listId = requiredString(object, QStringLiteral("listId"));
    if (!listId)
        return std::unexpected(listId.error());
    std::optional<QString> workspaceId;
    const QJsonValue workspace = object.value(QStringLiteral("workspaceId"));
    if (workspace.isString())
        workspaceId = workspace.toString();
    else if (!workspace.isUndefined() && !workspace.isNull())
        return std::unexpected(JsonError{QStringLiteral("Expected to decode String for key \"workspaceId\".")});
    auto title = requiredString(object, QStringLiteral("title"));
    if (!title)
        return std::unexpected(title.error());
    auto rank = requiredString(object, QStringLiteral("rank"));
    if (!rank)
        return std::unexpected(rank.error());
    // Built directly from the decoded values, so the autosave observers never see them.
    return std::unique_ptr<ListSection>(new ListSection(*id, *listId, workspaceId, *title, *rank));
}

} // namespace Vostrel
