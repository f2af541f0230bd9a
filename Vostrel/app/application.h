#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>
#include <memory>

namespace Platform {
class Database;
}

namespace Vostrel {

class DataManager;

struct StartupError
{
    QString message; // what the user sees, with what to do about it
};

// Owns the long-lived managers and the local store for the life of the program. Quitting
// (window close, SIGTERM) applies pending task closings and writes every queued save before
// the store is closed.
class Application : public QObject
{
    Q_OBJECT
public:
    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // Opens the local store at `databasePath` (created on first start) and wires the managers.
    std::expected<void, StartupError> start(const QString &databasePath);
    void prepareForQuit();

    Platform::Database *database() const { return m_database.get(); }
    DataManager *dataManager() const { return m_dataManager.get(); }

private:
    std::unique_ptr<Platform::Database> m_database;
    std::unique_ptr<DataManager> m_dataManager;
    bool m_quitPrepared = false;
};

} // namespace Vostrel
