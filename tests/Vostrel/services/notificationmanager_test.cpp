#include "accountfixture.h"

#include "Vostrel/services/notificationmanager.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

using namespace Vostrel;

namespace {

class NotificationManagerTest : public AccountTest
{
protected:
    NotificationManagerTest() { notifications.setUserManager(&users); }

    bool ask()
    {
        std::optional<bool> answer;
        notifications.requestAuthorization(&context, [&](bool granted) { answer = granted; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(false);
    }

    NotificationManager notifications;
    QObject context;
};

} // namespace

TEST_F(NotificationManagerTest, AGrantTurnsThePreferenceOnAndKeepsTheOthers)
{
    signIn();
    std::optional<std::expected<void, AuthenticationError>> loaded;
    users.loadProfile(std::nullopt, std::nullopt, [&](auto r) { loaded = r; });
    ASSERT_TRUE(wait(loaded));
    users.profile()->updatePreferences([](UserPreferences &p) {
        p.notificationsEnabled = false;
        p.triageWorkspaceId = QStringLiteral("w");
    });
    EXPECT_TRUE(ask());
    EXPECT_TRUE(users.profile()->preferences().notificationsEnabled);
    EXPECT_EQ(users.profile()->preferences().triageWorkspaceId, QStringLiteral("w"));
}

TEST_F(NotificationManagerTest, PushTokensAreSavedOnlyWhileSignedIn)
{
    notifications.handleFetchedToken(QStringLiteral("early"), std::nullopt);
    QTest::qWait(20);
    EXPECT_TRUE(rows("SELECT * FROM devices").isEmpty());

    signIn();
    notifications.handleFetchedToken(QStringLiteral("refused"), QStringLiteral("no service"));
    notifications.handleFetchedToken(std::nullopt, std::nullopt);
    notifications.handleFetchedToken(QStringLiteral("tok"), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rows("SELECT * FROM devices").isEmpty(); }, 5000));
    const auto stored = rows("SELECT * FROM devices");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("push_token").toString(), QStringLiteral("tok"));
}

TEST(NotificationSoundTest, InstalledOnceAndReplacedWhenItDiffers)
{
    QTemporaryDir dir;
    NotificationManager notifications;
    notifications.setSoundsFolder(dir.filePath("sounds"));
    const auto sound = notifications.installNotificationSound(QStringLiteral("tap_03"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(QFileInfo(*sound).fileName(), QStringLiteral("vostrel_tap_03.wav"));
    const QByteArray original = [&] { QFile f(*sound); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_FALSE(original.isEmpty());

    // Unchanged: the copy stays (its narrowed permissions survive; a new copy would not have them).
    QFile::setPermissions(*sound, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(notifications.installNotificationSound(QStringLiteral("tap_03")), sound);
    EXPECT_FALSE(QFile::permissions(*sound) & QFile::ReadOther);

    // A different file there is replaced.
    {
        QFile f(*sound);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stale");
    }
    EXPECT_EQ(notifications.installNotificationSound(QStringLiteral("tap_03")), sound);
    QFile f(*sound);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);

    NotificationManager other;
    other.setSoundsFolder(dir.filePath("other"));
    EXPECT_FALSE(other.installNotificationSound(QStringLiteral("no_such_sound")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other"))) << "no folder for a missing sound";
}
