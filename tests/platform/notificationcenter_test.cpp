#include "platform/notificationcenter.h"

#include <gtest/gtest.h>

using Platform::Notification;
using Platform::NotificationCenter;

TEST(NotificationCenter, DeliversByNameAndSenderUntilContextDies)
{
    NotificationCenter center;
    QObject senderA, senderB;
    auto context = std::make_unique<QObject>();
    QStringList anySender, onlyA;

    center.observe(QStringLiteral("changed"), context.get(),
                   [&](const Notification &n) { anySender << n.userInfo.value("k").toString(); });
    center.observe(QStringLiteral("changed"), context.get(),
                   [&](const Notification &n) { onlyA << n.userInfo.value("k").toString(); }, &senderA);

    center.post(QStringLiteral("changed"), &senderA, {{"k", "a"}});
    center.post(QStringLiteral("changed"), &senderB, {{"k", "b"}});
    center.post(QStringLiteral("other"), &senderA, {{"k", "x"}});
    context.reset();
    center.post(QStringLiteral("changed"), &senderA, {{"k", "late"}});

    EXPECT_EQ(anySender, QStringList({"a", "b"}));
    EXPECT_EQ(onlyA, QStringList({"a"}));
}
