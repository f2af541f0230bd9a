#pragma once

#include <QtCore/QObject>

namespace Platform {

// Whether the network can be reached, from QNetworkInformation. A machine without a backend
// for it (no NetworkManager), or one whose backend does not know, counts as reachable: the
// image search and the agent hub then simply try. Main thread; one shared instance.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
public:
    static NetworkMonitor &shared();

    // Loads the reachability backend and follows it; false until then.
    void start();
    bool isConnected() const { return m_isConnected; }
    // What the reachability reports (QNetworkInformation::Reachability), for tests.
    void applyReachability(int reachability);

Q_SIGNALS:
    void isConnectedChanged();

private:
    explicit NetworkMonitor(QObject *parent = nullptr);
    bool m_isConnected = false;
    bool m_started = false;
};

} // namespace Platform
