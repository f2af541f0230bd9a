#include "Vostrel/records/workspace.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/clock.h"
#include "platform/database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include "support/recorddatabase.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace workspace_test {

const QStringList kSchema = {
    u"CREATE TABLE workspaces (id TEXT PRIMARY KEY, name TEXT NOT NULL, image_url TEXT, color TEXT NOT NULL, "
    "created_by TEXT, is_personal INTEGER NOT NULL)"_qs,
    u"CREATE TABLE workspace_members (id TEXT PRIMARY KEY, workspace_id TEXT NOT NULL, user_id TEXT NOT NULL, "
    "role TEXT NOT NULL)"_qs,
    u"CREATE TABLE workspace_invites (id TEXT PRIMARY KEY, workspace_id TEXT NOT NULL, email TEXT NOT NULL, "
    "role TEXT NOT NULL)"_qs,
    u"CREATE TABLE profiles (id TEXT PRIMARY KEY, first_name TEXT, last_name TEXT, email TEXT, photo_url TEXT)"_qs,
};

// The workspace query of the sync layer: every workspaces column plus the member and
// invitation entries as JSON arrays.
const QString kWorkspaceQuery = u"SELECT workspaces.*, "
    "(SELECT json_group_array(json_object('membershipId', m.id, 'userId', m.user_id, 'role', m.role, "
    "'firstName', p.first_name, 'lastName', p.last_name, 'email', p.email, 'photoURL', p.photo_url)) "
    "FROM workspace_members m LEFT JOIN profiles p ON p.id = m.user_id WHERE m.workspace_id = workspaces.id) AS members, "
    "(SELECT json_group_array(json_object('inviteId', i.id, 'role', i.role, 'email', i.email)) "
    "FROM workspace_invites i WHERE i.workspace_id = workspaces.id) AS invites "
    "FROM workspaces ORDER BY id"_qs;

class WorkspaceDatabase : public RecordTestDatabase
{
public:
    WorkspaceDatabase() : RecordTestDatabase(kSchema) {}
};

WorkspaceMember member(const QString &userId, const QString &email, WorkspaceMemberRole role,
                       std::optional<QString> membershipId)
{
    WorkspaceMember m;
    m.userId = userId;
    m.email = email;
    m.role = role;
    m.membershipId = std::move(membershipId);
    return m;
}

WorkspaceMember invite(const QString &email, WorkspaceMemberRole role, std::optional<QString> inviteId)
{
    WorkspaceMember m;
    m.email = email;
    m.role = role;
    m.inviteId = std::move(inviteId);
    return m;
}

Platform::RowCursor workspaceRow(QVariantMap overrides)
{
    QVariantMap values{
        {u"id"_qs, u"w1"_qs},
        {u"name"_qs, u"Team"_qs},
        {u"image_url"_qs, u"https://example.com/w.png"_qs},
        {u"color"_qs, u"vividPink"_qs},
        {u"created_by"_qs, u"u1"_qs},
        {u"is_personal"_qs, 0},
        {u"members"_qs, QVariant()},
        {u"invites"_qs, QVariant()},
    };
    return rowWith(values, overrides);
}

QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

class WorkspaceTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
};

TEST(WorkspaceMemberRoleTest, Texts)
{
    EXPECT_EQ(allWorkspaceMemberRoles(), (QList<WorkspaceMemberRole>{WorkspaceMemberRole::owner, WorkspaceMemberRole::member}));
    for (WorkspaceMemberRole role : allWorkspaceMemberRoles()) {
        EXPECT_EQ(workspaceMemberRoleFromString(toString(role)), role);
        EXPECT_EQ(workspaceMemberRoleFromJson(workspaceMemberRoleToJson(role)), role);
    }
    EXPECT_EQ(toString(WorkspaceMemberRole::owner), u"owner"_qs);
    for (const QString &bad : {u"admin"_qs, u"Owner"_qs, QString()})
        EXPECT_FALSE(workspaceMemberRoleFromJson(bad).has_value()) << bad.toStdString();
}

TEST(WorkspaceMemberTest, FullNameAndInitial)
{
    const struct
    {
        std::optional<QString> first;
        std::optional<QString> last;
        QString email;
        std::optional<QString> fullName;
        QString initial;
    } cases[] = {
        {u"  A  "_qs, std::nullopt, u"a@x.io"_qs, u"A"_qs, u"A"_qs},
        {u""_qs, u"B"_qs, u"b@x.io"_qs, u"B"_qs, u"M"_qs},
        {u"   "_qs, u"\n "_qs, u"c@x.io"_qs, std::nullopt, u"M"_qs},
        {std::nullopt, std::nullopt, u" xavier@x.io"_qs, std::nullopt, u"X"_qs},
        {std::nullopt, std::nullopt, u""_qs, std::nullopt, u"M"_qs},
        {u"émile"_qs, u" Zola\t"_qs, u"e@x.io"_qs, u"émile Zola"_qs, u"É"_qs},
    };
    for (const auto &c : cases) {
        WorkspaceMember m;
        m.firstName = c.first;
        m.lastName = c.last;
        m.email = c.email;
        EXPECT_EQ(m.fullName(), c.fullName) << c.email.toStdString();
        EXPECT_EQ(m.initial(), c.initial) << c.email.toStdString();
    }
}

TEST(WorkspaceMemberTest, IdIsTheUserIdOrTheEmail)
{
    EXPECT_EQ(member(u"u1"_qs, u"a@x.io"_qs, WorkspaceMemberRole::member, std::nullopt).id(), u"u1"_qs);
    EXPECT_EQ(invite(u"a@x.io"_qs, WorkspaceMemberRole::member, u"i1"_qs).id(), u"a@x.io"_qs);
}

TEST(WorkspaceMemberTest, JsonForm)
{
    WorkspaceMember full = member(u"u1"_qs, u"a@x.io"_qs, WorkspaceMemberRole::owner, u"m1"_qs);
    full.firstName = u"Ada"_qs;
    full.photoURL = QUrl(u"https://example.com/a.png"_qs);
    const QJsonObject object = full.toJson(Platform::JsonCoder::row()).toObject();
    EXPECT_EQ(object.keys(), (QStringList{u"email"_qs, u"firstName"_qs, u"membershipId"_qs, u"photoURL"_qs,
                                          u"role"_qs, u"userId"_qs}));
    EXPECT_EQ(object.value(u"role"_qs), u"owner"_qs);
    EXPECT_EQ(WorkspaceMember::fromJson(object, Platform::JsonCoder::row()), full);

    const QJsonObject bare = WorkspaceMember().toJson(Platform::JsonCoder::row()).toObject();
    EXPECT_EQ(bare.keys(), (QStringList{u"email"_qs, u"role"_qs}));

    const struct
    {
        const char *text;
        bool decodes;
        QString email;
        WorkspaceMemberRole role;
    } cases[] = {
        {R"({"inviteId":"i1"})", true, QString(), WorkspaceMemberRole::member},
        {R"({"inviteId":"i1","email":null,"role":null,"extra":5})", true, QString(), WorkspaceMemberRole::member},
        {R"({"email":"b@x.io","role":"owner"})", true, u"b@x.io"_qs, WorkspaceMemberRole::owner},
        {R"({"email":"b@x.io","role":"admin"})", false, {}, {}},
        {R"({"email":"b@x.io","photoURL":"http://exa mple.com"})", false, {}, {}},
        {R"({"email":7})", false, {}, {}},
        {R"(["b@x.io"])", false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QJsonDocument document = QJsonDocument::fromJson(c.text);
        const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        auto decoded = WorkspaceMember::fromJson(value, Platform::JsonCoder::row());
        ASSERT_EQ(decoded.has_value(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(decoded->email, c.email);
            EXPECT_EQ(decoded->role, c.role);
        }
    }
}

TEST(WorkspaceMemberTest, EqualityAndHashCoverEveryField)
{
    const WorkspaceMember base = member(u"u1"_qs, u"a@x.io"_qs, WorkspaceMemberRole::member, u"m1"_qs);
    const std::function<void(WorkspaceMember &)> edits[] = {
        [](WorkspaceMember &m) { m.userId = std::nullopt; },
        [](WorkspaceMember &m) { m.firstName = u"A"_qs; },
        [](WorkspaceMember &m) { m.lastName = u"B"_qs; },
        [](WorkspaceMember &m) { m.email = u"b@x.io"_qs; },
        [](WorkspaceMember &m) { m.photoURL = QUrl(u"https://example.com"_qs); },
        [](WorkspaceMember &m) { m.role = WorkspaceMemberRole::owner; },
        [](WorkspaceMember &m) { m.membershipId = u"m2"_qs; },
        [](WorkspaceMember &m) { m.inviteId = u"i1"_qs; },
    };
    for (const auto &edit : edits) {
        WorkspaceMember changed = base;
        edit(changed);
        EXPECT_NE(changed, base);
        EXPECT_NE(qHash(changed), qHash(base));
    }
    WorkspaceMember copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(qHash(copy), qHash(base));
}

TEST_F(WorkspaceTest, NewWorkspaceDefaults)
{
    Workspace workspace;
    EXPECT_EQ(workspace.id(), workspace.id().toLower());
    EXPECT_FALSE(QUuid::fromString(workspace.id()).isNull());
    EXPECT_EQ(workspace.name(), u"Personal"_qs);
    EXPECT_EQ(workspace.color(), ColorAsset::deepPeriwinkle);
    EXPECT_FALSE(workspace.isPersonal());
    EXPECT_EQ(workspace.createdAt(), clock->now());
    EXPECT_TRUE(workspace.members().isEmpty() && workspace.invites().isEmpty() && workspace.memberIds().isEmpty());
    EXPECT_FALSE(workspace.imageURL() || workspace.createdBy());
}

TEST_F(WorkspaceTest, EqualityAndHashFollowTheIdAlone)
{
    Workspace a;
    Workspace b;
    b.setName(u"Other"_qs);
    EXPECT_FALSE(a == b);
    b.setId(a.id());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST_F(WorkspaceTest, RowValues)
{
    Workspace workspace;
    RowWrite write = workspace.rowValues();
    EXPECT_EQ(write.kind, RowWrite::Kind::Upsert);
    EXPECT_EQ(write.table, u"workspaces"_qs);
    EXPECT_EQ(write.id, workspace.id());
    EXPECT_EQ(write.changes.keys(),
              (QStringList{u"color"_qs, u"created_by"_qs, u"image_url"_qs, u"is_personal"_qs, u"name"_qs}));
    EXPECT_TRUE(write.changes[u"image_url"_qs].isNull());
    EXPECT_TRUE(write.changes[u"created_by"_qs].isNull());
    EXPECT_EQ(write.changes[u"color"_qs], u"deepPeriwinkle"_qs);
    EXPECT_EQ(write.row.size(), 6);
    EXPECT_EQ(write.row[u"id"_qs], workspace.id());

    workspace.setImageURL(QUrl(u"https://example.com/w.png"_qs));
    workspace.setCreatedBy(u"u1"_qs);
    workspace.setIsPersonal(true);
    write = workspace.rowValues();
    EXPECT_EQ(write.changes[u"image_url"_qs], u"https://example.com/w.png"_qs);
    EXPECT_EQ(write.changes[u"created_by"_qs], u"u1"_qs);
    EXPECT_EQ(write.changes[u"is_personal"_qs], true);
}

TEST_F(WorkspaceTest, MemberRowWrites)
{
    using R = WorkspaceMemberRole;
    const WorkspaceMember owner = member(u"u1"_qs, u"o@x.io"_qs, R::owner, u"m1"_qs);
    const WorkspaceMember colleague = member(u"u2"_qs, u"c@x.io"_qs, R::member, u"m2"_qs);
    const WorkspaceMember inviteA = invite(u"a@x.io"_qs, R::member, u"i1"_qs);
    const WorkspaceMember inviteB = invite(u"b@x.io"_qs, R::member, u"i2"_qs);
    auto with = [](WorkspaceMember m, auto edit) {
        edit(m);
        return m;
    };
    const QVariantMap toOwner{{u"role"_qs, u"owner"_qs}};
    const QVariantMap toMember{{u"role"_qs, u"member"_qs}};
    auto newInvite = [](const QString &id, const QString &email) {
        QVariantMap changes{{u"workspace_id"_qs, u"w1"_qs}, {u"email"_qs, email}, {u"role"_qs, u"member"_qs}};
        QVariantMap row = changes;
        row.insert(u"id"_qs, id);
        return RowWrite::upsert(u"workspace_invites"_qs, id, changes, row);
    };

    const struct
    {
        const char *name;
        QList<WorkspaceMember> members;
        QList<WorkspaceMember> invites;
        QList<WorkspaceMember> previous;
        QList<RowWrite> writes;
        QList<MemberWriteProblem::Kind> problems;
    } cases[] = {
        {"new workspace: the creator and two invitations",
         {with(owner, [](auto &m) { m.membershipId.reset(); })}, {inviteA, inviteB}, {},
         {newInvite(u"i1"_qs, u"a@x.io"_qs), newInvite(u"i2"_qs, u"b@x.io"_qs)}, {}},
        {"identical lists", {owner, colleague}, {inviteA}, {owner, colleague, inviteA}, {}, {}},
        {"an invitation becomes owner", {owner}, {with(inviteA, [](auto &m) { m.role = WorkspaceMemberRole::owner; })},
         {owner, inviteA}, {RowWrite::update(u"workspace_invites"_qs, u"i1"_qs, toOwner)}, {}},
        {"a member becomes owner, the owner a member",
         {with(owner, [](auto &m) { m.role = WorkspaceMemberRole::member; }),
          with(colleague, [](auto &m) { m.role = WorkspaceMemberRole::owner; })},
         {}, {owner, colleague},
         {RowWrite::update(u"workspace_members"_qs, u"m1"_qs, toMember),
          RowWrite::update(u"workspace_members"_qs, u"m2"_qs, toOwner)}, {}},
        {"a member and an invitation leave", {owner}, {}, {owner, colleague, inviteA},
         {RowWrite::remove(u"workspace_members"_qs, u"m2"_qs), RowWrite::remove(u"workspace_invites"_qs, u"i1"_qs)}, {}},
        {"writes come before deletions", {owner}, {inviteB}, {owner, inviteA},
         {newInvite(u"i2"_qs, u"b@x.io"_qs), RowWrite::remove(u"workspace_invites"_qs, u"i1"_qs)}, {}},
        {"a changed e-mail of a member writes nothing",
         {with(colleague, [](auto &m) { m.email = u"new@x.io"_qs; })}, {}, {colleague}, {}, {}},
        {"previous entries sharing an e-mail: the first counts", {}, {with(inviteA, [](auto &m) { m.role = WorkspaceMemberRole::owner; })},
         {inviteA, with(inviteA, [](auto &m) {
              m.inviteId = u"i9"_qs;
              m.role = WorkspaceMemberRole::owner;
          })},
         {RowWrite::update(u"workspace_invites"_qs, u"i1"_qs, toOwner)}, {}},
        {"a role change without any row is reported", {with(owner, [](auto &m) {
              m.membershipId.reset();
              m.role = WorkspaceMemberRole::member;
          })},
         {}, {with(owner, [](auto &m) { m.membershipId.reset(); })}, {}, {MemberWriteProblem::Kind::roleChangeWithoutRow}},
        {"a new member without an invitation is reported", {owner, member(u"u7"_qs, u"z@x.io"_qs, R::member, std::nullopt)},
         {invite(u"q@x.io"_qs, R::member, std::nullopt)}, {owner}, {},
         {MemberWriteProblem::Kind::newEntryWithoutRow, MemberWriteProblem::Kind::newEntryWithoutRow}},
        {"a removal without any row is reported", {owner}, {}, {owner, invite(u"q@x.io"_qs, R::member, std::nullopt)}, {},
         {MemberWriteProblem::Kind::removalWithoutRow}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        workspace.setId(u"w1"_qs);
        workspace.setCreatedBy(u"u1"_qs);
        workspace.setMembers(c.members);
        workspace.setInvites(c.invites);
        const MemberRowWrites result = workspace.memberRowWrites(c.previous);
        EXPECT_EQ(result.writes, c.writes);
        QList<MemberWriteProblem::Kind> kinds;
        for (const MemberWriteProblem &problem : result.problems) {
            kinds.append(problem.kind);
            EXPECT_FALSE(problem.message().isEmpty());
        }
        EXPECT_EQ(kinds, c.problems);
    }
}

TEST_F(WorkspaceTest, MemberWithUserId)
{
    Workspace workspace;
    WorkspaceMember first = member(u"u1"_qs, u"a@x.io"_qs, WorkspaceMemberRole::owner, u"m1"_qs);
    WorkspaceMember second = member(u"u1"_qs, u"b@x.io"_qs, WorkspaceMemberRole::member, u"m2"_qs);
    WorkspaceMember noUser;
    noUser.email = u"c@x.io"_qs;
    workspace.setMembers({noUser, first, second});
    WorkspaceMember invited = invite(u"d@x.io"_qs, WorkspaceMemberRole::member, u"i1"_qs);
    invited.userId = u"u4"_qs;
    workspace.setInvites({invited});

    EXPECT_EQ(workspace.memberWithUserId(u"u1"_qs), first);
    EXPECT_FALSE(workspace.memberWithUserId(std::nullopt).has_value());
    EXPECT_FALSE(workspace.memberWithUserId(u"u4"_qs).has_value()) << "invitations are not searched";
    EXPECT_FALSE(workspace.memberWithUserId(u"nobody"_qs).has_value());
}

TEST_F(WorkspaceTest, RowReading)
{
    const QString members = json(QJsonArray{
        QJsonObject{{u"membershipId"_qs, u"m1"_qs}, {u"userId"_qs, u"u1"_qs}, {u"role"_qs, u"owner"_qs},
                    {u"firstName"_qs, u"Ada"_qs}, {u"lastName"_qs, QJsonValue()}, {u"email"_qs, u"a@x.io"_qs},
                    {u"photoURL"_qs, QJsonValue()}},
        QJsonObject{{u"membershipId"_qs, u"m2"_qs}, {u"userId"_qs, u"u2"_qs}, {u"role"_qs, u"member"_qs},
                    {u"email"_qs, QJsonValue()}},
    });
    const QString invites = json(QJsonArray{QJsonObject{{u"inviteId"_qs, u"i1"_qs}, {u"email"_qs, u"q@x.io"_qs}}});

    auto read = Workspace::fromRow(workspaceRow({{u"members"_qs, members}, {u"invites"_qs, invites}}));
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    const Workspace &w = **read;
    EXPECT_EQ(w.id(), u"w1"_qs);
    EXPECT_EQ(w.name(), u"Team"_qs);
    EXPECT_EQ(w.color(), ColorAsset::vividPink);
    EXPECT_EQ(w.imageURL(), QUrl(u"https://example.com/w.png"_qs));
    EXPECT_EQ(w.createdBy(), u"u1"_qs);
    EXPECT_FALSE(w.isPersonal());
    ASSERT_EQ(w.members().size(), 2);
    EXPECT_EQ(w.members()[0].firstName, u"Ada"_qs);
    EXPECT_EQ(w.members()[0].role, WorkspaceMemberRole::owner);
    EXPECT_EQ(w.members()[1].email, QString());
    EXPECT_EQ(w.memberIds(), (QStringList{u"u1"_qs, u"u2"_qs}));
    ASSERT_EQ(w.invites().size(), 1);
    EXPECT_EQ(w.invites()[0].role, WorkspaceMemberRole::member);
    EXPECT_EQ(w.invites()[0].inviteId, u"i1"_qs);
}

TEST_F(WorkspaceTest, RowReadingFallbacksAndFailures)
{
    const struct
    {
        const char *name;
        QVariantMap overrides;
        bool reads;
        ColorAsset color;
        bool hasImage;
    } cases[] = {
        {"unknown colour", {{u"color"_qs, u"teal"_qs}}, true, ColorAsset::deepPeriwinkle, true},
        {"image that is no URL", {{u"image_url"_qs, u"http://exa mple.com"_qs}}, true, ColorAsset::vividPink, false},
        {"null image", {{u"image_url"_qs, QVariant()}}, true, ColorAsset::vividPink, false},
        {"null members and invitations", {}, true, ColorAsset::vividPink, true},
        {"null colour", {{u"color"_qs, QVariant()}}, false, {}, {}},
        {"null name", {{u"name"_qs, QVariant()}}, false, {}, {}},
        {"null id", {{u"id"_qs, QVariant()}}, false, {}, {}},
        {"null personal flag", {{u"is_personal"_qs, QVariant()}}, false, {}, {}},
        {"missing members column", {{u"members"_qs, u"<absent>"_qs}}, false, {}, {}},
        {"malformed members JSON", {{u"members"_qs, u"[{"_qs}}, false, {}, {}},
        {"members JSON that is no list", {{u"invites"_qs, u"{}"_qs}}, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Workspace::fromRow(workspaceRow(c.overrides));
        ASSERT_EQ(read.has_value(), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ((*read)->color(), c.color);
        EXPECT_EQ((*read)->imageURL().has_value(), c.hasImage);
        EXPECT_TRUE((*read)->members().isEmpty() || c.overrides.contains(u"members"_qs));
    }
    auto empty = Workspace::fromRow(workspaceRow({}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE((*empty)->members().isEmpty());
    EXPECT_TRUE((*empty)->memberIds().isEmpty());
}

TEST_F(WorkspaceTest, AMalformedEntryIsSkippedAndTheOthersStay)
{
    const QString members = json(QJsonArray{
        QJsonObject{{u"membershipId"_qs, u"m1"_qs}, {u"userId"_qs, u"u1"_qs}, {u"role"_qs, u"admin"_qs}},
        QJsonObject{{u"membershipId"_qs, u"m2"_qs}, {u"userId"_qs, u"u2"_qs}, {u"role"_qs, u"member"_qs}},
        QJsonObject{{u"membershipId"_qs, u"m3"_qs}, {u"userId"_qs, u"u3"_qs}, {u"photoURL"_qs, u"http://exa mple.com"_qs}},
        QJsonValue(u"not an object"_qs),
    });
    const QString invites = json(QJsonArray{QJsonObject{{u"inviteId"_qs, 42}}, QJsonObject{{u"inviteId"_qs, u"i2"_qs}}});
    auto read = Workspace::fromRow(workspaceRow({{u"members"_qs, members}, {u"invites"_qs, invites}}));
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    ASSERT_EQ((*read)->members().size(), 1);
    EXPECT_EQ((*read)->members()[0].userId, u"u2"_qs);
    EXPECT_EQ((*read)->memberIds(), QStringList{u"u2"_qs});
    ASSERT_EQ((*read)->invites().size(), 1);
    EXPECT_EQ((*read)->invites()[0].inviteId, u"i2"_qs);
}

TEST_F(WorkspaceTest, UpdateValuesCopiesFieldsAndNotifiesOnlyChangedOnes)
{
    Workspace held;
    held.setId(u"w1"_qs);
    const Platform::Date created = held.createdAt();
    Workspace fresh;
    fresh.setId(u"w2"_qs);
    fresh.setName(u"Team"_qs);
    fresh.setColor(ColorAsset::brightCoral);
    fresh.setImageURL(QUrl(u"https://example.com/w.png"_qs));
    fresh.setCreatedBy(u"u1"_qs);
    fresh.setIsPersonal(true);
    fresh.setMembers({member(u"u1"_qs, u"a@x.io"_qs, WorkspaceMemberRole::owner, u"m1"_qs)});
    fresh.setMemberIds({u"u1"_qs});
    fresh.setInvites({invite(u"q@x.io"_qs, WorkspaceMemberRole::member, u"i1"_qs)});

    QSignalSpy names(&held, &Workspace::nameChanged);
    QSignalSpy members(&held, &Workspace::membersChanged);
    QSignalSpy ids(&held, &Workspace::idChanged);
    held.updateValues(fresh);
    EXPECT_EQ(held.id(), u"w1"_qs);
    EXPECT_EQ(held.createdAt(), created);
    EXPECT_EQ(held.name(), u"Team"_qs);
    EXPECT_EQ(held.color(), ColorAsset::brightCoral);
    EXPECT_EQ(held.imageURL(), fresh.imageURL());
    EXPECT_EQ(held.createdBy(), u"u1"_qs);
    EXPECT_TRUE(held.isPersonal());
    EXPECT_EQ(held.members(), fresh.members());
    EXPECT_EQ(held.memberIds(), fresh.memberIds());
    EXPECT_EQ(held.invites(), fresh.invites());
    EXPECT_EQ(ids.count(), 0);

    held.updateValues(fresh);
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(members.count(), 1);
}

TEST_F(WorkspaceTest, RowsRoundTripThroughTheWorkspaceQuery)
{
    WorkspaceDatabase database;
    database.execute(u"INSERT INTO profiles (id, first_name, last_name, email, photo_url) VALUES "
                     "('u1', 'Ada', 'Lovelace', 'ada@x.io', 'https://example.com/ada.png')"_qs);

    Workspace workspace;
    workspace.setName(u"Team"_qs);
    workspace.setColor(ColorAsset::lightSkyBlue);
    workspace.setCreatedBy(u"u1"_qs);
    workspace.setInvites({invite(u"q@x.io"_qs, WorkspaceMemberRole::member, u"i1"_qs),
                          invite(u"r@x.io"_qs, WorkspaceMemberRole::owner, u"i2"_qs)});
    QList<RowWrite> writes = {workspace.rowValues()};
    writes += workspace.memberRowWrites({}).writes;
    database.apply(writes);
    // The backend makes the creator's membership.
    database.execute(u"INSERT INTO workspace_members (id, workspace_id, user_id, role) VALUES ('m1', ?, 'u1', 'owner')"_qs,
                     {workspace.id()});

    auto rows = database.rows(kWorkspaceQuery);
    ASSERT_EQ(rows.size(), 1);
    auto read = Workspace::fromRow(rows[0]);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    EXPECT_EQ((*read)->id(), workspace.id());
    EXPECT_EQ((*read)->name(), u"Team"_qs);
    EXPECT_EQ((*read)->color(), ColorAsset::lightSkyBlue);
    EXPECT_FALSE((*read)->imageURL().has_value());
    ASSERT_EQ((*read)->members().size(), 1);
    const WorkspaceMember ada = (*read)->members()[0];
    EXPECT_EQ(ada.fullName(), u"Ada Lovelace"_qs);
    EXPECT_EQ(ada.membershipId, u"m1"_qs);
    EXPECT_EQ(ada.photoURL, QUrl(u"https://example.com/ada.png"_qs));
    EXPECT_EQ((*read)->invites().size(), 2);

    // Edit against what was read: the second invitation leaves, the first becomes owner.
    const QList<WorkspaceMember> previous = (*read)->members() + (*read)->invites();
    Workspace &edited = **read;
    QList<WorkspaceMember> remaining;
    for (WorkspaceMember entry : edited.invites()) {
        if (entry.inviteId == u"i1"_qs) {
            entry.role = WorkspaceMemberRole::owner;
            remaining.append(entry);
        }
    }
    edited.setInvites(remaining);
    const MemberRowWrites edit = edited.memberRowWrites(previous);
    EXPECT_TRUE(edit.problems.isEmpty());
    database.apply(edit.writes);
    rows = database.rows(kWorkspaceQuery);
    auto again = Workspace::fromRow(rows[0]);
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ((*again)->invites().size(), 1);
    EXPECT_EQ((*again)->invites()[0].role, WorkspaceMemberRole::owner);
    EXPECT_EQ((*again)->members(), (*read)->members());
}

} // namespace workspace_test
