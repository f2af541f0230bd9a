#pragma once

#include "Vostrel/records/workspacemember.h"
#include "Vostrel/store/rowwrite.h"
#include "Vostrel/values/colorasset.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

// A member or invitation edit that no row write can carry (the entry has neither a
// membership nor an invitation row to write to). The workspace manager shows these.
struct MemberWriteProblem
{
    enum class Kind {
        roleChangeWithoutRow, // role changed, but no membership or invitation id
        newEntryWithoutRow,   // added, but neither an invitation id nor the creator's membership
        removalWithoutRow,    // removed, but no membership or invitation id
    };
    Kind kind;
    WorkspaceMember member;
    QString message() const;
    bool operator==(const MemberWriteProblem &) const = default;
};

struct MemberRowWrites
{
    QList<RowWrite> writes;             // role updates and new invitations, then deletions
    QList<MemberWriteProblem> problems; // edits that were not written
};

// A shared space of tasks, lists, notes and agents, with its members and pending
// invitations. It does not save itself: the workspace manager hands rowValues() and
// memberRowWrites() to the batch save manager.
class Workspace : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isPersonal READ isPersonal WRITE setIsPersonal NOTIFY isPersonalChanged)

public:
    // A new workspace: random lower-case id, "Personal", deepPeriwinkle, not personal, empty.
    explicit Workspace(QObject *parent = nullptr);
    ~Workspace() override;

    QString id() const { return m_id; }
    void setId(const QString &id);
    Platform::Date createdAt() const { return m_createdAt; }
    void setCreatedAt(const Platform::Date &createdAt);
    QString name() const { return m_name; }
    void setName(const QString &name);
    std::optional<QUrl> imageURL() const { return m_imageURL; }
    void setImageURL(const std::optional<QUrl> &imageURL);
    ColorAsset color() const { return m_color; }
    void setColor(ColorAsset color);
    std::optional<QString> createdBy() const { return m_createdBy; }
    void setCreatedBy(const std::optional<QString> &createdBy);
    bool isPersonal() const { return m_isPersonal; }
    void setIsPersonal(bool isPersonal);
    QStringList memberIds() const { return m_memberIds; }
    void setMemberIds(const QStringList &memberIds);
    QList<WorkspaceMember> members() const { return m_members; }
    void setMembers(const QList<WorkspaceMember> &members);
    QList<WorkspaceMember> invites() const { return m_invites; }
    void setInvites(const QList<WorkspaceMember> &invites);

    // The first member (not invitation) with that user id.
    std::optional<WorkspaceMember> memberWithUserId(const std::optional<QString> &userId) const;

    // Copies a fresh copy's values into this cached workspace; id and createdAt stay.
    void updateValues(const Workspace &other);

    // The upsert of the "workspaces" row.
    RowWrite rowValues() const;
    // Writes of "workspace_members" and "workspace_invites" that turn `previous` into the
    // current members and invitations, and the edits that could not be written.
    MemberRowWrites memberRowWrites(const QList<WorkspaceMember> &previous) const;

    // A workspace from a row of the workspace query. A malformed member or invitation entry
    // is skipped and logged; the rest of the workspace still reads.
    static std::expected<std::unique_ptr<Workspace>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void idChanged();
    void createdAtChanged();
    void nameChanged();
    void imageURLChanged();
    void colorChanged();
    void createdByChanged();
    void isPersonalChanged();
    void memberIdsChanged();
    void membersChanged();
    void invitesChanged();

private:
    QString m_id;
    Platform::Date m_createdAt;
    QString m_name;
    std::optional<QUrl> m_imageURL;
    ColorAsset m_color;
    std::optional<QString> m_createdBy;
    bool m_isPersonal = false;
    QStringList m_memberIds;
    QList<WorkspaceMember> m_members;
    QList<WorkspaceMember> m_invites;
};

inline bool operator==(const Workspace &a, const Workspace &b) { return a.id() == b.id(); }
inline size_t qHash(const Workspace &workspace, size_t seed = 0) noexcept
{
    return qHash(workspace.id(), seed);
}

} // namespace Vostrel
