#include "platform/singleinstance.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <future>

using Platform::SingleInstance;

TEST(SingleInstance, ALaterStartHandsItsLinksToTheFirst)
{
    QTemporaryDir data;
    SingleInstance first(data.path());
    ASSERT_EQ(first.claim(), false);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second(data.path());
    ASSERT_EQ(second.claim(), true);
    auto handed = std::async(std::launch::async, [&second] {
        return second.handOff({QStringLiteral("vostrel://page/calendar"), QStringLiteral("split\nline"),
                               QStringLiteral("vostrel://new/inbox")});
    });
    ASSERT_TRUE(received.wait(5000));
    EXPECT_TRUE(handed.get().has_value());
    EXPECT_EQ(received.first().first().toStringList(),
              (QStringList{"vostrel://page/calendar", "vostrel://new/inbox"}));

    // Another data folder is another installation.
    QTemporaryDir otherData;
    SingleInstance other(otherData.path());
    EXPECT_NE(other.serverName(), first.serverName());
    EXPECT_EQ(other.claim(), false);
}

TEST(SingleInstance, ASocketLeftByACrashIsTakenOver)
{
    QTemporaryDir data;
    SingleInstance instance(data.path());
    QFile stale(instance.serverName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_EQ(instance.claim(), false);
}

TEST(SingleInstance, AnOversizedHandOffIsRefusedAndTheFirstGoesOn)
{
    QTemporaryDir data;
    SingleInstance first(data.path());
    ASSERT_EQ(first.claim(), false);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    QLocalSocket flood;
    flood.connectToServer(first.serverName());
    ASSERT_TRUE(flood.waitForConnected(2000));
    flood.write(QByteArray(SingleInstance::maxMessageBytes + 10, 'x'));
    flood.flush();
    QSignalSpy closed(&flood, &QLocalSocket::disconnected);
    EXPECT_TRUE(closed.wait(5000));
    EXPECT_EQ(received.count(), 0);

    SingleInstance second(data.path());
    ASSERT_EQ(second.claim(), true);
    auto handed = std::async(std::launch::async, [&second] { return second.handOff({}); });
    ASSERT_TRUE(received.wait(5000));
    EXPECT_TRUE(handed.get().has_value());
    EXPECT_TRUE(received.first().first().toStringList().isEmpty());
}
