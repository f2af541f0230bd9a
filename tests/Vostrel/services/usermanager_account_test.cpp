#include "accountfixture.h"

#include "Vostrel/records/note.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

TEST_F(AccountTest, AStoredFirstNameSignsInWithoutNameEntry)
{
    signIn(QStringLiteral("Ada"));
    peer.putRow("profiles", QJsonObject{{"id", ada.id}, {"last_name", QJsonValue::Null}});
    ASSERT_TRUE(loadProfile(std::nullopt, std::nullopt));
    ASSERT_NE(users.profile(), nullptr);
    EXPECT_EQ(users.profile()->firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(users.profile()->lastName(), std::nullopt);
    EXPECT_EQ(users.profile()->id(), ada.id);
    EXPECT_FALSE(users.needsNameEntry());
    EXPECT_FALSE(users.needsOnboardingSetUp());
    EXPECT_EQ(Platform::Analytics::shared().count("Sign In"), 1);
    const auto read = peer.requestsTo("/rest/v1/profiles").last();
    EXPECT_EQ(read.query.queryItemValue("select", QUrl::FullyDecoded), QStringLiteral("first_name, last_name, email, photo_url"));
    EXPECT_EQ(read.query.queryItemValue("id", QUrl::FullyDecoded), QString("eq." + ada.id));
    EXPECT_TRUE(peer.writeRequests().isEmpty());
}

TEST_F(AccountTest, NamesFromTheProviderCompleteANewProfileAndMakeThePersonalWorkspace)
{
    signIn(std::nullopt);
    ASSERT_TRUE(loadProfile(QStringLiteral("Ada"), QStringLiteral("Lovelace")));
    const auto writes = peer.writeRequests();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.first().method, "PATCH");
    EXPECT_EQ(QJsonDocument::fromJson(writes.first().body).object(),
              (QJsonObject{{"first_name", "Ada"}, {"last_name", "Lovelace"}}));
    EXPECT_EQ(peer.row("profiles", ada.id)->value("first_name").toString(), QStringLiteral("Ada"));
    EXPECT_TRUE(users.needsOnboardingSetUp());
    EXPECT_EQ(users.profile()->email(), ada.email);
    EXPECT_EQ(Platform::Analytics::shared().count("Sign Up"), 1);
    ASSERT_NE(workspaces.personalWorkspace(), nullptr);
    EXPECT_EQ(workspaces.personalWorkspace()->name(), QStringLiteral("Ada's Space"));
    EXPECT_EQ(workspaces.activeWorkspace(), workspaces.personalWorkspace());
}

TEST_F(AccountTest, WithoutBothNamesTheUserIsAskedAndNothingIsWritten)
{
    signIn(std::nullopt);
    ASSERT_TRUE(loadProfile(QStringLiteral("Ada"), std::nullopt));
    EXPECT_TRUE(users.needsNameEntry());
    EXPECT_EQ(users.profile(), nullptr);
    EXPECT_TRUE(peer.writeRequests().isEmpty());

    // The name form then completes it.
    std::optional<std::expected<void, AuthenticationError>> saved;
    users.saveName(QStringLiteral("Ada"), QStringLiteral("Lovelace"), [&](auto r) { saved = r; });
    ASSERT_TRUE(wait(saved));
    EXPECT_FALSE(users.needsNameEntry());
    EXPECT_TRUE(users.needsOnboardingSetUp());
}

TEST_F(AccountTest, AProfileThatCannotBeReadSignsOut)
{
    const struct
    {
        const char *what;
        std::function<void(BackendPeer &)> arrange;
    } cases[] = {
        // First: a later case's sign-out request could take the failure.
        {"unreachable", [](BackendPeer &p) { p.failNext(503); }},
        {"no row", [](BackendPeer &p) { p.deleteRow("profiles", ada.id); }},
        {"a name that is no text", [](BackendPeer &p) { p.putRow("profiles", QJsonObject{{"id", ada.id}, {"first_name", 3}}); }},
    };
    for (const auto &c : cases) {
        signIn();
        c.arrange(peer);
        const auto result = loadProfile(std::nullopt, std::nullopt);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error().kind, AuthenticationError::Kind::backend) << c.what;
        EXPECT_FALSE(users.authUser()) << c.what;
        EXPECT_FALSE(client.session()) << c.what;
    }
}

TEST_F(AccountTest, OperationsThatNeedAUserSayWhoIsMissing)
{
    std::optional<std::expected<void, AuthenticationError>> saved;
    users.saveName("A", "B", [&](auto r) { saved = r; });
    EXPECT_EQ(wait(saved).error().message, QStringLiteral("No authenticated user found"));
    EXPECT_EQ(users.updatePhotoURL(QUrl("https://x/p.png")).error().message, QStringLiteral("No authenticated user found"));
    std::optional<std::expected<void, AuthenticationError>> deleted;
    users.deleteAccount([&](auto r) { deleted = r; });
    EXPECT_EQ(wait(deleted).error().message, QStringLiteral("No authenticated user found"));
    EXPECT_TRUE(loadProfile("A", "B")) << "loading without a user is quietly nothing";
    EXPECT_TRUE(peer.requests().isEmpty());
}

// Sign-out used to leave the notes of the previous account in memory and in the note list.
TEST_F(AccountTest, SignOutLeavesNothingOfTheAccountInMemory)
{
    signIn();
    ASSERT_TRUE(loadProfile(std::nullopt, std::nullopt));
    auto note = std::make_unique<Note>(std::nullopt, std::nullopt, QStringLiteral("Diary"), QStringLiteral("secret plans"));
    note->setAutoSaveEnabled(false);
    data.addNote(std::move(note));
    ASSERT_EQ(data.allNotes().size(), 1);
    QSignalSpy authChanged(&users, &UserManager::authUserChanged);

    users.signOut();
    EXPECT_FALSE(users.authUser());
    EXPECT_EQ(users.profile(), nullptr);
    EXPECT_TRUE(data.allNotes().isEmpty());
    EXPECT_TRUE(data.allTasks().isEmpty());
    EXPECT_EQ(workspaces.activeWorkspace(), nullptr);
    EXPECT_FALSE(client.session()) << "the session ends here at once";
    EXPECT_EQ(authChanged.count(), 1);
    EXPECT_EQ(Platform::Analytics::shared().count("Sign Out"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.logoutCount() == 1; }, 5000));
}

TEST_F(AccountTest, AccountDeletionSignsOutOnlyWhenTheBackendDeleted)
{
    signIn();
    peer.setFunctionReply("delete-account", R"({"error":{"code":"busy","message":"Try again in a minute."}})", 503);
    std::optional<std::expected<void, AuthenticationError>> result;
    users.deleteAccount([&](auto r) { result = r; });
    const auto refused = wait(result);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("Try again in a minute."));
    EXPECT_TRUE(users.authUser());

    peer.setFunctionReply("delete-account", "{}");
    result.reset();
    users.deleteAccount([&](auto r) { result = r; });
    ASSERT_TRUE(wait(result));
    EXPECT_FALSE(users.authUser());
    EXPECT_EQ(Platform::Analytics::shared().count("Delete Account"), 1);
    EXPECT_EQ(QJsonDocument::fromJson(peer.functionRequests("delete-account").last().body).object(), QJsonObject());
}

TEST_F(AccountTest, AnEndedSessionSignsOutAndTheSessionLivesOnlyInTheSecretStore)
{
    signIn();
    // The session was written to the secret store, not to the settings.
    std::optional<std::expected<std::optional<QByteArray>, Platform::SecretStoreError>> stored;
    secrets.read(UserManager::sessionSecretKey, &data, [&](auto r) { stored = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 5000));
    ASSERT_TRUE(stored->has_value() && stored->value());
    const auto session = Platform::BackendSession::fromStored(QJsonDocument::fromJson(*stored->value()).object());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->refreshToken, client.session()->refreshToken);
    const QByteArray settingsFile = [] {
        QFile file(Platform::Settings::standard().filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_FALSE(settingsFile.contains(client.session()->refreshToken.toUtf8()));
    EXPECT_FALSE(settingsFile.contains(client.session()->accessToken.toUtf8()));

    // A later run restores it.
    UserManager nextRun;
    Platform::BackendClient nextClient(peer.url(), peer.apiKey());
    nextRun.setSecretStore(&secrets);
    nextRun.setBackendClient(&nextClient);
    std::optional<bool> restored;
    nextRun.restoreSession([&](bool signedIn) { restored = signedIn; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.has_value(); }, 5000));
    EXPECT_TRUE(*restored);
    EXPECT_EQ(nextRun.authUser()->id, ada.id);

    // The backend refuses the refresh: signed out, and the stored session is gone.
    peer.revokeRefreshTokens();
    std::optional<std::expected<Platform::BackendSession, Platform::BackendError>> refreshed;
    client.refreshSession(&data, [&](auto r) { refreshed = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.has_value(); }, 5000));
    EXPECT_FALSE(users.authUser());
    stored.reset();
    secrets.read(UserManager::sessionSecretKey, &data, [&](auto r) { stored = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 5000));
    EXPECT_FALSE(stored->value());
}

TEST_F(AccountTest, TheDeviceRowTakesTheCallersColumnsAndAlwaysThePlatform)
{
    signIn();
    std::optional<std::expected<void, UserManagerError>> written;
    users.upsertDevice({{"push_token", "tok"}, {"platform", "linux"}}, [&](auto r) { written = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.has_value(); }, 5000));
    ASSERT_TRUE(*written);
    auto stored = rows("SELECT * FROM devices");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("id").toString(), QString(ada.id + "_" + deviceIdentifier()));
    EXPECT_EQ(stored.first().value("user_id").toString(), ada.id);
    EXPECT_EQ(stored.first().value("device_id").toString(), deviceIdentifier());
    EXPECT_EQ(stored.first().value("platform").toString(), QStringLiteral("macos"));
    EXPECT_EQ(stored.first().value("push_token").toString(), QStringLiteral("tok"));

    // A caller's identifying column wins over the made-up one.
    written.reset();
    users.upsertDevice({{"user_id", "someone-else"}, {"name", "Desk"}}, [&](auto r) { written = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.has_value(); }, 5000));
    stored = rows("SELECT * FROM devices");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("user_id").toString(), QStringLiteral("someone-else"));
    EXPECT_EQ(stored.first().value("push_token").toString(), QStringLiteral("tok")) << "merged, not replaced";
}

TEST(UserManagerDevicesTest, ReadersOfTheDeviceRows)
{
    UserManager users;
    users.setDevices({{"b", Device("b", "macos", "Studio", DeviceModel::macStudio)},
                      {"a", Device("a", "macos", "Studio", std::nullopt)},
                      {"c", Device("c", "macos", std::nullopt, DeviceModel::iMac)},
                      {"p", Device("p", "ios", "Phone", DeviceModel::iPhone)},
                      {"n", Device("n", std::nullopt, "Nowhere")}});
    QStringList order;
    for (const Device &device : users.macDevices())
        order << device.id();
    EXPECT_EQ(order, (QStringList{"c", "a", "b"})) << "no name first, then by name, then by id";
    EXPECT_EQ(users.deviceName(std::nullopt), QStringLiteral("No Mac"));
    EXPECT_EQ(users.deviceName(QStringLiteral("c")), QStringLiteral("Mac"));
    EXPECT_EQ(users.deviceName(QStringLiteral("b")), QStringLiteral("Studio"));
    EXPECT_EQ(users.deviceName(QStringLiteral("zz")), QStringLiteral("Another Mac"));
    EXPECT_EQ(users.deviceSymbolName(QStringLiteral("b")), QStringLiteral("macstudio.fill"));
    EXPECT_EQ(users.deviceSymbolName(QStringLiteral("a")), QStringLiteral("macbook"));
    EXPECT_EQ(users.deviceSymbolName(QStringLiteral("zz")), QStringLiteral("macbook"));
    EXPECT_EQ(users.deviceSymbolName(std::nullopt), QStringLiteral("macbook"));
}

TEST(UserManagerAuthChangeTest, SignedOutForgetsProfileAndDevicesButKeepsTheFlags)
{
    UserManager users;
    users.setAuthUser(AuthUser{"U-1", std::nullopt});
    EXPECT_EQ(users.authUser()->id, QStringLiteral("u-1"));
    users.setDevices({{"a", Device("a")}});
    users.setProfile(std::make_unique<UserProfile>());
    users.setNeedsOnboardingSetUp(true);
    users.handleAuthUserChange(AuthUser{"u-2", std::nullopt});
    EXPECT_NE(users.profile(), nullptr);
    EXPECT_EQ(users.devices().size(), 1);
    users.handleAuthUserChange(std::nullopt);
    EXPECT_EQ(users.profile(), nullptr);
    EXPECT_TRUE(users.devices().isEmpty());
    EXPECT_TRUE(users.needsOnboardingSetUp());
}

TEST(RestoreSessionTest, WithoutABackendAnswersSignedOutOnALaterTurnWithoutTheKeyring)
{
    // No backend client and no secret store of its own: the answer must not wait on the shared
    // keyring (which may sit behind a password prompt), yet still come from the event loop.
    UserManager users;
    std::optional<bool> restored;
    users.restoreSession([&](bool signedIn) { restored = signedIn; });
    EXPECT_FALSE(restored.has_value());
    QCoreApplication::processEvents();
    ASSERT_TRUE(restored.has_value());
    EXPECT_FALSE(*restored);
    EXPECT_FALSE(users.authUser());
}
