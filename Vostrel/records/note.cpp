#include "Vostrel/records/note.h"

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtCore/QMimeData>

namespace Vostrel {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

Note::Note(std::optional<QString> workspaceId, std::optional<QString> parentId, QString title,
           QString markdown, QObject *parent)
    : QObject(parent)
    , m_id(Platform::newUuidString())
    , m_workspaceId(std::move(workspaceId))
    , m_updatedAt(Platform::Date::now())
    , m_parentId(std::move(parentId))
    , m_title(std::move(title))
    , m_markdown(std::move(markdown))
    , m_rank(generateRank(Platform::Date::now()))
{
}

Note::~Note()
{
    BatchSaveManager::shared().forget(this);
}

void Note::setId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT idChanged();
}

void Note::setUpdatedAt(const Platform::Date &updatedAt)
{
    if (m_updatedAt == updatedAt)
        return;
    m_updatedAt = updatedAt;
    Q_EMIT updatedAtChanged();
}

void Note::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    assignField(this, m_deletedAt, deletedAt, &Note::deletedAtChanged, QStringLiteral("_deletedAt"));
}

void Note::setParentId(const std::optional<QString> &parentId)
{
    assignField(this, m_parentId, parentId, &Note::parentIdChanged, QStringLiteral("_parentId"));
}

void Note::setListId(const std::optional<QString> &listId)
{
    assignField(this, m_listId, listId, &Note::listIdChanged, QStringLiteral("_listId"));
}

void Note::setTitle(const QString &title)
{
    assignField(this, m_title, title, &Note::titleChanged, QStringLiteral("_title"));
}

void Note::setMarkdown(const QString &markdown)
{
    assignField(this, m_markdown, markdown, &Note::markdownChanged, QStringLiteral("_markdown"));
}

void Note::setRank(const QString &rank)
{
    assignField(this, m_rank, rank, &Note::rankChanged, QStringLiteral("_rank"));
}

QString Note::displayTitle() const
{
    return m_title.isEmpty() ? QStringLiteral("Untitled") : m_title;
}

void Note::updateValues(const Note &other)
{
    const bool wasEnabled = autoSaveEnabled();
    setAutoSaveEnabled(false);
    setParentId(other.parentId());
    setListId(other.listId());
    setTitle(other.title());
    setMarkdown(other.markdown());
    setRank(other.rank());
    setUpdatedAt(other.updatedAt());
    setAutoSaveEnabled(wasEnabled);
}

QMap<QString, QVariantMap> Note::columnValues() const
{
    return {
        {QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), optionalText(m_workspaceId)}}},
        {QStringLiteral("deletedAt"),
         {{QStringLiteral("deleted_at"), m_deletedAt ? QVariant(m_deletedAt->iso8601String()) : QVariant()}}},
        {QStringLiteral("parentId"), {{QStringLiteral("parent_id"), optionalText(m_parentId)}}},
        {QStringLiteral("listId"), {{QStringLiteral("list_id"), optionalText(m_listId)}}},
        {QStringLiteral("title"), {{QStringLiteral("title"), m_title}}},
        {QStringLiteral("markdown"), {{QStringLiteral("markdown"), m_markdown}}},
        {QStringLiteral("rank"), {{QStringLiteral("rank"), m_rank}}},
    };
}

QList<RowWrite> Note::rowWrites(const ChangeSet &changed) const
{
    return {upsertRowWrite(QStringLiteral("notes"), m_id, columnValues(), changed)};
}

std::expected<std::unique_ptr<Note>, Platform::RowError> Note::fromRow(const Platform::RowCursor &row)
{
    auto workspaceId = VTRY(row.getStringOptional(u"workspace_id"));
    auto parentId = VTRY(row.getStringOptional(u"parent_id"));
    auto title = VTRY(row.getString(u"title"));
    auto markdown = VTRY(row.getString(u"markdown"));

    auto note = std::make_unique<Note>(std::move(workspaceId), std::move(parentId), std::move(title),
                                       std::move(markdown));
    note->setAutoSaveEnabled(false);
    note->setId(VTRY(row.getString(u"id")));
    note->setListId(VTRY(row.getStringOptional(u"list_id")));
    note->setRank(VTRY(row.getStringOptional(u"rank")).value_or(QString()));
    note->setUpdatedAt(VTRY(row.getDateOptional(u"updated_at")).value_or(Platform::Date::now()));
    note->setAutoSaveEnabled(true);
    return note;
}

const QString &noteTransferTypeIdentifier()
{
    static const QString identifier = QStringLiteral("com.brenvik.Vostrel.Note");
    return identifier;
}

QMimeData *makeNoteMimeData(const Note &note)
{
    auto *data = new QMimeData;
    data->setData(noteTransferTypeIdentifier(), note.id().toUtf8());
    data->setText(note.title());
    return data;
}

std::optional<QString> noteIdFromMimeData(const QMimeData &data)
{
    if (!data.hasFormat(noteTransferTypeIdentifier()))
        return std::nullopt;
    const QString id = QString::fromUtf8(data.data(noteTransferTypeIdentifier()));
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

} // namespace Vostrel
