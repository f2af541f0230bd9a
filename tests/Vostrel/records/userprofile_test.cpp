#include "Vostrel/records/userprofile.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/clock.h"
#include "platform/database.h"

#include <QSignalSpy>

#include "support/recorddatabase.h"

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

const QStringList kSchema = {
    u"CREATE TABLE profiles (id TEXT PRIMARY KEY, first_name TEXT, last_name TEXT, email TEXT, photo_url TEXT)"_qs,
    u"CREATE TABLE user_settings (id TEXT PRIMARY KEY, parse_task_enabled INTEGER NOT NULL, "
    "clarify_task_enabled INTEGER NOT NULL, notifications_enabled INTEGER NOT NULL, main_agent_id TEXT, "
    "reviews_agent_work INTEGER, preferred_harness TEXT, disabled_mcp_agents TEXT, disabled_features TEXT, "
    "triage_enabled INTEGER, triage_workspace_id TEXT)"_qs,
};

// The signed-in user's profile query of the sync layer.
const QString kProfileQuery = QStringList{
    u"SELECT profiles.*, user_settings.parse_task_enabled, user_settings.clarify_task_enabled, "
    "user_settings.notifications_enabled, user_settings.main_agent_id, user_settings.reviews_agent_work, "
    "user_settings.preferred_harness, user_settings.disabled_mcp_agents, user_settings.disabled_features, "
    "user_settings.triage_enabled, user_settings.triage_workspace_id"_qs,
    u"FROM profiles JOIN user_settings ON user_settings.id = profiles.id"_qs,
    u"WHERE profiles.id = ? AND profiles.first_name IS NOT NULL"_qs}.join(u'\n');

class ProfileDatabase : public RecordTestDatabase
{
public:
    ProfileDatabase() : RecordTestDatabase(kSchema) {}
};

Platform::RowCursor profileRow(QVariantMap overrides)
{
    QVariantMap values{
        {u"id"_qs, u"u1"_qs},
        {u"first_name"_qs, u"Ada"_qs},
        {u"last_name"_qs, u"Lovelace"_qs},
        {u"email"_qs, u"ada@example.com"_qs},
        {u"photo_url"_qs, u"https://example.com/a.png"_qs},
        {u"parse_task_enabled"_qs, 0},
        {u"clarify_task_enabled"_qs, 1},
        {u"notifications_enabled"_qs, 1},
        {u"main_agent_id"_qs, u"agent-1"_qs},
        {u"reviews_agent_work"_qs, 0},
        {u"preferred_harness"_qs, u"codex"_qs},
        {u"disabled_mcp_agents"_qs, u"[\"cursor\",\"zed\"]"_qs},
        {u"disabled_features"_qs, u"[\"calendar\"]"_qs},
        {u"triage_enabled"_qs, 1},
        {u"triage_workspace_id"_qs, u"w9"_qs},
    };
    return rowWith(values, overrides);
}

QStringList tablesOf(const QList<RowWrite> &writes)
{
    QStringList tables;
    for (const RowWrite &write : writes)
        tables.append(write.table);
    return tables;
}

class UserProfileTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
};

} // namespace

TEST_F(UserProfileTest, NewProfileDefaults)
{
    UserProfile profile;
    EXPECT_TRUE(profile.autoSaveEnabled());
    EXPECT_FALSE(QUuid::fromString(profile.id()).isNull());
    EXPECT_EQ(profile.createdAt(), clock->now());
    const UserPreferences &p = profile.preferences();
    EXPECT_TRUE(p.parseTaskEnabled);
    EXPECT_TRUE(p.clarifyTaskEnabled);
    EXPECT_FALSE(p.notificationsEnabled);
    EXPECT_TRUE(p.reviewsAgentWork);
    EXPECT_FALSE(p.triageEnabled);
    EXPECT_FALSE(p.mainAgentId || p.preferredHarness || p.triageWorkspaceId);
    EXPECT_TRUE(p.disabledMCPAgents.isEmpty() && p.disabledFeatures.isEmpty());
    EXPECT_FALSE(profile.firstName() || profile.lastName() || profile.email() || profile.photoURL());
}

TEST_F(UserProfileTest, PreferencesEqualityComparesListsInOrderAndSetsAsSets)
{
    UserPreferences a;
    a.disabledMCPAgents = {u"x"_qs, u"y"_qs};
    a.disabledFeatures = {Feature::calendar, Feature::triage};
    UserPreferences b = a;
    b.disabledFeatures = {Feature::triage, Feature::calendar};
    EXPECT_EQ(a, b);
    b.disabledMCPAgents = {u"y"_qs, u"x"_qs};
    EXPECT_NE(a, b);
}

TEST_F(UserProfileTest, PreferenceAndPhotoChangesQueueSaves)
{
    UserProfile profile;
    QSignalSpy preferences(&profile, &UserProfile::preferencesChanged);
    profile.setPreferences(profile.preferences());
    EXPECT_EQ(preferences.count(), 0);
    EXPECT_FALSE(queuedFields(&profile).has_value());

    profile.updatePreferences([](UserPreferences &p) { p.disabledFeatures = {Feature::calendar}; });
    profile.updatePreferences([](UserPreferences &p) { p.disabledFeatures.insert(Feature::triage); });
    EXPECT_EQ(preferences.count(), 2);
    EXPECT_EQ(queuedFields(&profile), ChangeSet(QSet<QString>{u"preferences"_qs}));

    UserProfile photo;
    QSignalSpy photos(&photo, &UserProfile::photoURLChanged);
    photo.setPhotoURL(std::nullopt);
    EXPECT_FALSE(queuedFields(&photo).has_value());
    photo.setPhotoURL(QUrl(u"https://example.com/p.png"_qs));
    EXPECT_EQ(queuedFields(&photo), ChangeSet(QSet<QString>{u"photoURL"_qs}));
    photo.setPhotoURL(QUrl(u"https://example.com/p.png"_qs));
    photo.setPhotoURL(std::nullopt);
    EXPECT_EQ(photos.count(), 2);

    UserProfile names;
    QSignalSpy firstNames(&names, &UserProfile::firstNameChanged);
    names.setFirstName(u"Ada"_qs);
    names.setLastName(u"L"_qs);
    names.setEmail(u"a@b.c"_qs);
    names.setId(u"u1"_qs);
    EXPECT_EQ(firstNames.count(), 1);
    EXPECT_FALSE(queuedFields(&names).has_value()) << "names, e-mail and id do not save themselves";

    UserProfile quiet;
    quiet.setAutoSaveEnabled(false);
    quiet.updatePreferences([](UserPreferences &p) { p.triageEnabled = true; });
    quiet.setPhotoURL(QUrl(u"https://example.com/q.png"_qs));
    EXPECT_FALSE(queuedFields(&quiet).has_value());
}

TEST_F(UserProfileTest, RowWritesPerChangeSet)
{
    UserProfile profile;
    const QString profiles = u"profiles"_qs;
    const QString settings = u"user_settings"_qs;
    const struct
    {
        const char *name;
        ChangeSet changed;
        QStringList tables;
    } cases[] = {
        {"preferences", QSet<QString>{u"preferences"_qs}, {settings}},
        {"photo", QSet<QString>{u"photoURL"_qs}, {profiles}},
        {"first name and preferences", QSet<QString>{u"firstName"_qs, u"preferences"_qs}, {profiles, settings}},
        {"everything", std::nullopt, {profiles, settings}},
        {"e-mail only", QSet<QString>{u"email"_qs}, {}},
        {"nothing", QSet<QString>{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto writes = profile.rowWrites(c.changed);
        EXPECT_EQ(tablesOf(writes), c.tables);
        for (const RowWrite &write : writes) {
            EXPECT_EQ(write.kind, RowWrite::Kind::Upsert) << "a missing row is created, not skipped";
            EXPECT_EQ(write.id, profile.id());
            EXPECT_EQ(write.row.value(u"id"_qs), profile.id());
            QVariantMap withoutId = write.row;
            withoutId.remove(u"id"_qs);
            EXPECT_EQ(write.changes, withoutId) << "every column of the row, whichever changed";
        }
    }
}

TEST_F(UserProfileTest, ColumnValues)
{
    UserProfile profile;
    auto columns = profile.profileColumns();
    EXPECT_EQ(columns.keys(), (QStringList{u"first_name"_qs, u"last_name"_qs, u"photo_url"_qs}));
    EXPECT_TRUE(columns[u"photo_url"_qs].isNull());
    EXPECT_TRUE(columns[u"first_name"_qs].isNull());
    auto settings = profile.settingsColumns();
    EXPECT_EQ(settings.size(), 10);
    EXPECT_TRUE(settings[u"preferred_harness"_qs].isNull());
    EXPECT_TRUE(settings[u"main_agent_id"_qs].isNull());
    EXPECT_EQ(settings[u"disabled_mcp_agents"_qs], u"[]"_qs);
    EXPECT_EQ(settings[u"disabled_features"_qs], u"[]"_qs);

    profile.setAutoSaveEnabled(false);
    profile.setPhotoURL(QUrl(u"https://example.com/a b.png"_qs));
    profile.updatePreferences([](UserPreferences &p) {
        p.preferredHarness = AgentHarness::claudeCode;
        p.disabledMCPAgents = {u"zed"_qs, u"cursor"_qs};
        p.disabledFeatures = {Feature::triage, Feature::agents};
        p.parseTaskEnabled = false;
    });
    EXPECT_EQ(profile.profileColumns()[u"photo_url"_qs], u"https://example.com/a%20b.png"_qs);
    settings = profile.settingsColumns();
    EXPECT_EQ(settings[u"preferred_harness"_qs], u"claudeCode"_qs);
    EXPECT_EQ(settings[u"disabled_mcp_agents"_qs], u"[\"zed\",\"cursor\"]"_qs);
    EXPECT_EQ(settings[u"disabled_features"_qs], u"[\"agents\",\"triage\"]"_qs);
    EXPECT_EQ(settings[u"parse_task_enabled"_qs], false);
}

TEST_F(UserProfileTest, RowReading)
{
    auto read = UserProfile::fromRow(profileRow({}));
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    const UserProfile &profile = **read;
    EXPECT_EQ(profile.id(), u"u1"_qs);
    EXPECT_EQ(profile.fullName(), u"Ada Lovelace"_qs);
    EXPECT_EQ(profile.email(), u"ada@example.com"_qs);
    EXPECT_EQ(profile.photoURL(), QUrl(u"https://example.com/a.png"_qs));
    const UserPreferences &p = profile.preferences();
    EXPECT_FALSE(p.parseTaskEnabled);
    EXPECT_TRUE(p.clarifyTaskEnabled);
    EXPECT_TRUE(p.notificationsEnabled);
    EXPECT_EQ(p.mainAgentId, u"agent-1"_qs);
    EXPECT_FALSE(p.reviewsAgentWork);
    EXPECT_EQ(p.preferredHarness, AgentHarness::codex);
    EXPECT_EQ(p.disabledMCPAgents, (QStringList{u"cursor"_qs, u"zed"_qs}));
    EXPECT_EQ(p.disabledFeatures, QSet<Feature>{Feature::calendar});
    EXPECT_TRUE(p.triageEnabled);
    EXPECT_EQ(p.triageWorkspaceId, u"w9"_qs);
    EXPECT_TRUE(profile.autoSaveEnabled());
    EXPECT_FALSE(queuedFields(&profile).has_value());
}

TEST_F(UserProfileTest, RowReadingFallbacks)
{
    const struct
    {
        const char *name;
        QVariantMap overrides;
        std::function<void(const UserProfile &)> check;
    } cases[] = {
        {"null flags take their defaults",
         {{u"reviews_agent_work"_qs, QVariant()}, {u"triage_enabled"_qs, QVariant()}},
         [](const UserProfile &p) {
             EXPECT_TRUE(p.preferences().reviewsAgentWork);
             EXPECT_FALSE(p.preferences().triageEnabled);
         }},
        {"unknown features are dropped",
         {{u"disabled_features"_qs, u"[\"calendar\",\"teleport\"]"_qs}},
         [](const UserProfile &p) { EXPECT_EQ(p.preferences().disabledFeatures, QSet<Feature>{Feature::calendar}); }},
        {"null lists are empty",
         {{u"disabled_features"_qs, QVariant()}, {u"disabled_mcp_agents"_qs, QVariant()}},
         [](const UserProfile &p) {
             EXPECT_TRUE(p.preferences().disabledFeatures.isEmpty());
             EXPECT_TRUE(p.preferences().disabledMCPAgents.isEmpty());
         }},
        {"entries that are not texts are skipped",
         {{u"disabled_mcp_agents"_qs, u"[\"a\",3,null,\"b\"]"_qs}},
         [](const UserProfile &p) { EXPECT_EQ(p.preferences().disabledMCPAgents, (QStringList{u"a"_qs, u"b"_qs})); }},
        {"unknown harness",
         {{u"preferred_harness"_qs, u"emacs"_qs}},
         [](const UserProfile &p) { EXPECT_FALSE(p.preferences().preferredHarness.has_value()); }},
        {"photo that is no URL",
         {{u"photo_url"_qs, u"http://exa mple.com/%zz"_qs}},
         [](const UserProfile &p) { EXPECT_FALSE(p.photoURL().has_value()); }},
        {"empty photo",
         {{u"photo_url"_qs, u""_qs}},
         [](const UserProfile &p) { EXPECT_FALSE(p.photoURL().has_value()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = UserProfile::fromRow(profileRow(c.overrides));
        ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
        c.check(**read);
    }
}

TEST_F(UserProfileTest, RowReadingFailures)
{
    const struct
    {
        const char *name;
        QVariantMap overrides;
    } cases[] = {
        {"null parse flag", {{u"parse_task_enabled"_qs, QVariant()}}},
        {"null clarify flag", {{u"clarify_task_enabled"_qs, QVariant()}}},
        {"null notification flag", {{u"notifications_enabled"_qs, QVariant()}}},
        {"null id", {{u"id"_qs, QVariant()}}},
        {"missing e-mail column", {{u"email"_qs, u"<absent>"_qs}}},
        {"missing triage column", {{u"triage_enabled"_qs, u"<absent>"_qs}}},
        {"malformed feature JSON", {{u"disabled_features"_qs, u"[\"calendar\""_qs}}},
        {"agents JSON that is no list", {{u"disabled_mcp_agents"_qs, u"{\"a\":1}"_qs}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(UserProfile::fromRow(profileRow(c.overrides)).has_value());
    }
}

TEST_F(UserProfileTest, FullName)
{
    const struct
    {
        std::optional<QString> first;
        std::optional<QString> last;
        QString full;
    } cases[] = {
        {u"A"_qs, std::nullopt, u"A"_qs},
        {std::nullopt, std::nullopt, u"Anonymous"_qs},
        {u"A"_qs, u"B"_qs, u"A B"_qs},
        {std::nullopt, u"B"_qs, u"B"_qs},
        {u""_qs, u" B "_qs, u"  B "_qs},
    };
    for (const auto &c : cases) {
        UserProfile profile;
        profile.setFirstName(c.first);
        profile.setLastName(c.last);
        EXPECT_EQ(profile.fullName(), c.full);
    }
}

TEST_F(UserProfileTest, UpdateValuesCopiesEverythingButIdentityAndSavesNothing)
{
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        UserProfile held;
        held.setId(u"u1"_qs);
        held.setAutoSaveEnabled(flag);
        const Platform::Date created = held.createdAt();
        clock->advance(1000ms);
        UserProfile fresh;
        fresh.setAutoSaveEnabled(false);
        fresh.setId(u"u2"_qs);
        fresh.setFirstName(u"Ada"_qs);
        fresh.setLastName(u"L"_qs);
        fresh.setEmail(u"ada@example.com"_qs);
        fresh.setPhotoURL(QUrl(u"https://example.com/a.png"_qs));
        fresh.updatePreferences([](UserPreferences &p) { p.disabledFeatures = {Feature::notes}; });

        QSignalSpy preferences(&held, &UserProfile::preferencesChanged);
        held.updateValues(fresh);
        EXPECT_EQ(held.id(), u"u1"_qs);
        EXPECT_EQ(held.createdAt(), created);
        EXPECT_EQ(held.fullName(), u"Ada L"_qs);
        EXPECT_EQ(held.email(), u"ada@example.com"_qs);
        EXPECT_EQ(held.photoURL(), fresh.photoURL());
        EXPECT_EQ(held.preferences(), fresh.preferences());
        EXPECT_EQ(preferences.count(), 1);
        EXPECT_EQ(held.autoSaveEnabled(), flag);
        EXPECT_FALSE(queuedFields(&held).has_value());
    }
}

TEST_F(UserProfileTest, EqualityByIdAlone)
{
    UserProfile a;
    UserProfile b;
    b.setFirstName(u"Other"_qs);
    EXPECT_FALSE(a == b);
    b.setId(a.id());
    EXPECT_TRUE(a == b);
}

TEST_F(UserProfileTest, SavesCreateMissingRowsAndReadBackThroughTheProfileQuery)
{
    ProfileDatabase database;
    // Only the profile exists; its settings row has not arrived yet.
    database.execute(u"INSERT INTO profiles (id, first_name, email) VALUES ('u1', 'Ada', 'ada@example.com')"_qs);

    BatchSaveManager &manager = BatchSaveManager::shared();
    manager.setDatabase(database.db.get());
    auto read = UserProfile::fromRow(profileRow({}));
    ASSERT_TRUE(read.has_value());
    UserProfile &profile = **read;
    profile.setFirstName(u"Ada"_qs);
    profile.setLastName(std::nullopt);
    profile.updatePreferences([](UserPreferences &p) {
        p.disabledFeatures = {Feature::calendar, Feature::transcribe};
        p.preferredHarness = AgentHarness::cursor;
    });
    profile.setPhotoURL(QUrl(u"https://example.com/new.png"_qs));
    clock->advance(500ms);
    manager.flushAndWait();

    const auto rows = database.rows(kProfileQuery, {u"u1"_qs});
    ASSERT_EQ(rows.size(), 1) << "the preference save created the settings row";
    auto back = UserProfile::fromRow(rows[0]);
    ASSERT_TRUE(back.has_value()) << back.error().message.toStdString();
    EXPECT_EQ((*back)->preferences(), profile.preferences());
    EXPECT_EQ((*back)->photoURL(), QUrl(u"https://example.com/new.png"_qs));
    EXPECT_EQ((*back)->email(), u"ada@example.com"_qs) << "the e-mail is never written";
    EXPECT_EQ((*back)->fullName(), u"Ada"_qs);

    // A photo change for a user whose profile row is missing creates it too.
    UserProfile stranger;
    stranger.setId(u"u2"_qs);
    stranger.setPhotoURL(QUrl(u"https://example.com/u2.png"_qs));
    clock->advance(500ms);
    manager.flushAndWait();
    const auto strangers = database.rows(u"SELECT * FROM profiles WHERE id = 'u2'"_qs);
    ASSERT_EQ(strangers.size(), 1);
    EXPECT_EQ(strangers[0].value(u"photo_url").toString(), u"https://example.com/u2.png"_qs);
    manager.setDatabase(nullptr);
}
