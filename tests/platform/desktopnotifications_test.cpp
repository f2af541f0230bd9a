#include "platform/desktopnotifications.h"

#include <QtDBus/QDBusConnection>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using Platform::DesktopNotifications;

namespace {

// A notification server on the session bus that keeps what it is sent.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received
    {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Received> received;

public Q_SLOTS:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        received << Received{appName, summary, body, hints};
        return uint(received.size());
    }
};

} // namespace

TEST(DesktopNotificationsTest, PostsReachTheNotificationServerAsText)
{
    if (qgetenv("VOSTREL_SECRET_STORE_TEST") != "service")
        GTEST_SKIP() << "needs the private D-Bus session that tests/support/secretservice.sh starts";
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    NotificationServer server;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    std::optional<bool> shown;
    DesktopNotifications::shared().post({QStringLiteral("Agent finished"), QStringLiteral("Report <b>ready</b> & sent"),
                                         QStringLiteral("/tmp/vostrel_tap.wav")},
                                        [&](bool ok) { shown = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    EXPECT_TRUE(*shown);
    ASSERT_EQ(server.received.size(), 1);
    EXPECT_EQ(server.received.first().appName, QStringLiteral("Vostrel"));
    EXPECT_EQ(server.received.first().summary, QStringLiteral("Agent finished"));
    EXPECT_EQ(server.received.first().body, QStringLiteral("Report &lt;b&gt;ready&lt;/b&gt; &amp; sent"));
    EXPECT_EQ(server.received.first().hints.value("sound-file").toString(), QStringLiteral("/tmp/vostrel_tap.wav"));
    bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

TEST(DesktopNotificationsTest, WithoutAServerThePostFailsQuietly)
{
    if (qgetenv("VOSTREL_SECRET_STORE_TEST") != "fallback")
        GTEST_SKIP() << "needs the bus-less session that tests/support/secretservice.sh makes";
    std::optional<bool> shown;
    DesktopNotifications::shared().post({QStringLiteral("t"), QStringLiteral("b"), std::nullopt}, [&](bool ok) { shown = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    EXPECT_FALSE(*shown);
}

#include "desktopnotifications_test.moc"
