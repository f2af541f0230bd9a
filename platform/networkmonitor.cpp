#include "platform/networkmonitor.h"

#include <QtNetwork/QNetworkInformation>

namespace Platform {

NetworkMonitor::NetworkMonitor(QObject *parent) : QObject(parent) {}

NetworkMonitor &NetworkMonitor::shared()
{
    static NetworkMonitor *monitor = new NetworkMonitor; // lives for the process
    return *monitor;
}

void NetworkMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance()) {
        applyReachability(int(QNetworkInformation::Reachability::Unknown));
        return;
    }
    QNetworkInformation *information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { applyReachability(int(reachability)); });
    applyReachability(int(information->reachability()));
}

void NetworkMonitor::applyReachability(int reachability)
{
    using R = QNetworkInformation::Reachability;
    const bool connected = reachability == int(R::Online) || reachability == int(R::Site) || reachability == int(R::Unknown);
    if (connected == m_isConnected)
        return;
    m_isConnected = connected;
    Q_EMIT isConnectedChanged();
}

} // namespace Platform
