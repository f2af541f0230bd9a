#include "platform/networkmonitor.h"

#include <QtNetwork/QNetworkInformation>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Platform::NetworkMonitor;
using R = QNetworkInformation::Reachability;

TEST(NetworkMonitorTest, UnknownCountsAsReachableAndOnlyDisconnectedIsNot)
{
    NetworkMonitor &monitor = NetworkMonitor::shared();
    monitor.start();
    // Whatever this machine has, an unknown or online state reads as connected.
    if (!QNetworkInformation::instance() || QNetworkInformation::instance()->reachability() != R::Disconnected) {
        EXPECT_TRUE(monitor.isConnected());
    }
    const bool initially = monitor.isConnected();
    QSignalSpy changed(&monitor, &NetworkMonitor::isConnectedChanged);
    const struct
    {
        R reachability;
        bool connected;
    } cases[] = {{R::Disconnected, false}, {R::Local, false}, {R::Site, true}, {R::Disconnected, false}, {R::Online, true}, {R::Unknown, true}};
    for (const auto &c : cases) {
        monitor.applyReachability(int(c.reachability));
        EXPECT_EQ(monitor.isConnected(), c.connected) << int(c.reachability);
    }
    EXPECT_EQ(changed.count(), initially ? 4 : 3) << "only changes are announced";
}
