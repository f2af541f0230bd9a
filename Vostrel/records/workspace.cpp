#include "Vostrel/records/workspace.h"

#include "Vostrel/records/urltext.h"
#include "Vostrel/store/rowmapping.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QSet>

namespace Vostrel {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QString keyOf(const WorkspaceMember &entry)
{
    return entry.userId.value_or(entry.email);
}

// Decodes one JSON array column of entries. A malformed entry is logged and skipped so the
// other members still show; a column that is no array at all fails the row.
std::expected<QList<WorkspaceMember>, Platform::RowError> readEntries(const Platform::RowCursor &row,
                                                                      QStringView column,
                                                                      const QString &workspaceId)
{
    const auto json = VTRY(row.getJSONValueOptional(column));
    if (!json)
        return QList<WorkspaceMember>{};
    if (!json->isArray())
        return std::unexpected(Platform::RowError{column.toString(), QStringLiteral("Expected an array.")});
    QList<WorkspaceMember> entries;
    const QJsonArray array = json->toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto entry = WorkspaceMember::fromJson(array.at(i), Platform::JsonCoder::row());
        if (!entry) {
            logSkippedRow(QStringLiteral("workspaces"),
                          Platform::RowError{column.toString(), QStringLiteral("workspace %1, entry %2: %3")
                                                                     .arg(workspaceId)
                                                                     .arg(i)
                                                                     .arg(entry.error().message)});
            continue;
        }
        entries.append(std::move(*entry));
    }
    return entries;
}

} // namespace

QString MemberWriteProblem::message() const
{
    switch (kind) {
    case Kind::roleChangeWithoutRow:
        return QStringLiteral("The role of %1 could not be saved.").arg(member.id());
    case Kind::newEntryWithoutRow:
        return QStringLiteral("%1 could not be added: there is no invitation to save.").arg(member.id());
    case Kind::removalWithoutRow:
        return QStringLiteral("%1 could not be removed: there is no membership or invitation to delete.")
            .arg(member.id());
    }
    return QString();
}

Workspace::Workspace(QObject *parent)
    : QObject(parent)
    , m_id(Platform::newUuidString())
    , m_createdAt(Platform::Date::now())
    , m_name(QStringLiteral("Personal"))
    , m_color(ColorAsset::deepPeriwinkle)
{
}

Workspace::~Workspace() = default;

void Workspace::setId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT idChanged();
}

void Workspace::setCreatedAt(const Platform::Date &createdAt)
{
    if (m_createdAt == createdAt)
        return;
    m_createdAt = createdAt;
    Q_EMIT createdAtChanged();
}

void Workspace::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void Workspace::setImageURL(const std::optional<QUrl> &imageURL)
{
    if (m_imageURL == imageURL)
        return;
    m_imageURL = imageURL;
    Q_EMIT imageURLChanged();
}

void Workspace::setColor(ColorAsset color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

void Workspace::setCreatedBy(const std::optional<QString> &createdBy)
{
    if (m_createdBy == createdBy)
        return;
    m_createdBy = createdBy;
    Q_EMIT createdByChanged();
}

void Workspace::setIsPersonal(bool isPersonal)
{
    if (m_isPersonal == isPersonal)
        return;
    m_isPersonal = isPersonal;
    Q_EMIT isPersonalChanged();
}

void Workspace::setMemberIds(const QStringList &memberIds)
{
    if (m_memberIds == memberIds)
        return;
    m_memberIds = memberIds;
    Q_EMIT memberIdsChanged();
}

void Workspace::setMembers(const QList<WorkspaceMember> &members)
{
    if (m_members == members)
        return;
    m_members = members;
    Q_EMIT membersChanged();
}

void Workspace::setInvites(const QList<WorkspaceMember> &invites)
{
    if (m_invites == invites)
        return;
    m_invites = invites;
    Q_EMIT invitesChanged();
}

std::optional<WorkspaceMember> Workspace::memberWithUserId(const std::optional<QString> &userId) const
{
    if (!userId)
        return std::nullopt;
    for (const WorkspaceMember &member : m_members) {
        if (member.userId == userId)
            return member;
    }
    return std::nullopt;
}

void Workspace::updateValues(const Workspace &other)
{
    setName(other.name());
    setImageURL(other.imageURL());
    setColor(other.color());
    setCreatedBy(other.createdBy());
    setIsPersonal(other.isPersonal());
    setMemberIds(other.memberIds());
    setMembers(other.members());
    setInvites(other.invites());
}

RowWrite Workspace::rowValues() const
{
    QVariantMap changes{
        {QStringLiteral("created_by"), optionalText(m_createdBy)},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("color"), toString(m_color)},
        {QStringLiteral("image_url"), m_imageURL ? QVariant(textOfURL(*m_imageURL)) : QVariant()},
        {QStringLiteral("is_personal"), m_isPersonal},
    };
    QVariantMap row = changes;
    row.insert(QStringLiteral("id"), m_id);
    return RowWrite::upsert(QStringLiteral("workspaces"), m_id, std::move(changes), std::move(row));
}

MemberRowWrites Workspace::memberRowWrites(const QList<WorkspaceMember> &previous) const
{
    const QList<WorkspaceMember> current = m_members + m_invites;

    QHash<QString, WorkspaceMember> previousByKey;
    for (const WorkspaceMember &entry : previous) {
        const QString key = keyOf(entry);
        if (!previousByKey.contains(key)) // the first of equal keys counts
            previousByKey.insert(key, entry);
    }
    QSet<QString> currentKeys;
    for (const WorkspaceMember &entry : current)
        currentKeys.insert(keyOf(entry));

    MemberRowWrites result;
    for (const WorkspaceMember &entry : current) {
        const auto found = previousByKey.constFind(keyOf(entry));
        if (found != previousByKey.cend()) {
            const WorkspaceMember &before = *found;
            if (before.role == entry.role)
                continue;
            const QVariantMap changes{{QStringLiteral("role"), toString(entry.role)}};
            if (before.membershipId)
                result.writes.append(RowWrite::update(QStringLiteral("workspace_members"), *before.membershipId, changes));
            else if (before.inviteId)
                result.writes.append(RowWrite::update(QStringLiteral("workspace_invites"), *before.inviteId, changes));
            else
                result.problems.append({MemberWriteProblem::Kind::roleChangeWithoutRow, entry});
            continue;
        }
        if (entry.inviteId) {
            QVariantMap changes{
                {QStringLiteral("workspace_id"), m_id},
                {QStringLiteral("email"), entry.email},
                {QStringLiteral("role"), toString(entry.role)},
            };
            QVariantMap row = changes;
            row.insert(QStringLiteral("id"), *entry.inviteId);
            result.writes.append(RowWrite::upsert(QStringLiteral("workspace_invites"), *entry.inviteId,
                                                  std::move(changes), std::move(row)));
        } else if (!(entry.userId && entry.userId == m_createdBy)) {
            // The creator's own membership comes with the workspace; any other new entry
            // needs an invitation row to be saved.
            result.problems.append({MemberWriteProblem::Kind::newEntryWithoutRow, entry});
        }
    }

    for (const WorkspaceMember &entry : previous) {
        if (currentKeys.contains(keyOf(entry)))
            continue;
        if (entry.membershipId)
            result.writes.append(RowWrite::remove(QStringLiteral("workspace_members"), *entry.membershipId));
        else if (entry.inviteId)
            result.writes.append(RowWrite::remove(QStringLiteral("workspace_invites"), *entry.inviteId));
        else
            result.problems.append({MemberWriteProblem::Kind::removalWithoutRow, entry});
    }
    return result;
}

std::expected<std::unique_ptr<Workspace>, Platform::RowError> Workspace::fromRow(const Platform::RowCursor &row)
{
    auto workspace = std::make_unique<Workspace>();
    workspace->setId(VTRY(row.getString(u"id")));
    workspace->setName(VTRY(row.getString(u"name")));
    const auto imageText = VTRY(row.getStringOptional(u"image_url"));
    workspace->setImageURL(imageText ? urlFromText(*imageText) : std::nullopt);
    const QString colorText = VTRY(row.getString(u"color"));
    workspace->setColor(colorAssetFromString(colorText).value_or(ColorAsset::deepPeriwinkle));
    workspace->setCreatedBy(VTRY(row.getStringOptional(u"created_by")));
    workspace->setIsPersonal(VTRY(row.getBool(u"is_personal")));
    workspace->setMembers(VTRY(readEntries(row, u"members", workspace->id())));
    workspace->setInvites(VTRY(readEntries(row, u"invites", workspace->id())));
    QStringList memberIds;
    for (const WorkspaceMember &member : workspace->members()) {
        if (member.userId)
            memberIds.append(*member.userId);
    }
    workspace->setMemberIds(memberIds);
    return workspace;
}

} // namespace Vostrel
