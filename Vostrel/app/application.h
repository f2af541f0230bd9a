#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>
#include <memory>

namespace LocalRuntime {
class RuntimeHost;
}

namespace NoteEditor {
class NoteStore;
}

namespace Platform {
class BackendClient;
class CalendarStore;
class Database;
class SyncDatabase;
class UndoManager;
}

namespace Vostrel {

class AgentHarnessSetup;
class AgentsManager;
class AnalyticsManager;
class CalendarManager;
class ChangelogManager;
class DataManager;
class DataNoteStorage;
class FeatureManager;
class FocusManager;
class MCPManager;
class NavigationManager;
class NotesManager;
class PropertyPickerState;
class TaskManager;
class UrlDispatcher;
class ToastManager;
class TranscribeManager;
class UserManager;
class WorkspaceManager;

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

    Platform::Database *database() const;
    Platform::SyncDatabase *syncDatabase() const { return m_syncDatabase.get(); }
    Platform::BackendClient *backendClient() const { return m_backendClient.get(); }
    DataManager *dataManager() const { return m_dataManager.get(); }
    UserManager *userManager() const { return m_userManager.get(); }
    WorkspaceManager *workspaceManager() const { return m_workspaceManager.get(); }
    ToastManager *toastManager() const { return m_toastManager.get(); }
    NavigationManager *navigationManager() const { return m_navigationManager.get(); }
    TaskManager *taskManager() const { return m_taskManager.get(); }
    CalendarManager *calendarManager() const { return m_calendarManager.get(); }
    AnalyticsManager *analyticsManager() const { return m_analyticsManager.get(); }
    NotesManager *notesManager() const { return m_notesManager.get(); }
    TranscribeManager *transcribeManager() const { return m_transcribeManager.get(); }
    // The one place links are handed to; other modules register their hosts on it.
    UrlDispatcher *urlDispatcher() const { return m_urlDispatcher.get(); }
    // The local runtime host of the command-line agents (a child of the application).
    LocalRuntime::RuntimeHost *runtimeHost() const { return m_runtimeHost; }
    // Whether each local harness is installed and signed in (a child of the application).
    AgentHarnessSetup *harnessSetup() const { return m_harnessSetup; }
    // The outside MCP agents, their consent and grants (a child of the application).
    MCPManager *mcpManager() const { return m_mcpManager; }
    // The agents hub (a child of the application).
    AgentsManager *agentsManager() const { return m_agentsManager; }
    ChangelogManager *changelogManager() const { return m_changelogManager.get(); }
    // The one property-picker request of the application, shown over the main window.
    PropertyPickerState *propertyPickerState() const { return m_propertyPickerState.get(); }

private:
    void wireManagers();

    // Declared in the order they are needed; destroyed the other way round, so the store
    // outlives every manager that writes to it.
    std::unique_ptr<Platform::SyncDatabase> m_syncDatabase;
    std::unique_ptr<Platform::BackendClient> m_backendClient;
    std::unique_ptr<Platform::CalendarStore> m_calendarStore;
    std::unique_ptr<Platform::UndoManager> m_undoManager;
    std::unique_ptr<UserManager> m_userManager;
    std::unique_ptr<WorkspaceManager> m_workspaceManager;
    std::unique_ptr<FocusManager> m_focusManager;
    std::unique_ptr<FeatureManager> m_featureManager;
    std::unique_ptr<ToastManager> m_toastManager;
    std::unique_ptr<DataManager> m_dataManager;
    // The editor's note storage over the data manager and the store over it; declared after
    // the data manager so that they go first.
    std::unique_ptr<DataNoteStorage> m_noteStorage;
    std::unique_ptr<NoteEditor::NoteStore> m_noteStore;
    std::unique_ptr<NavigationManager> m_navigationManager;
    std::unique_ptr<TaskManager> m_taskManager;
    std::unique_ptr<CalendarManager> m_calendarManager;
    std::unique_ptr<AnalyticsManager> m_analyticsManager;
    std::unique_ptr<NotesManager> m_notesManager;
    std::unique_ptr<TranscribeManager> m_transcribeManager;
    std::unique_ptr<UrlDispatcher> m_urlDispatcher;
    LocalRuntime::RuntimeHost *m_runtimeHost = nullptr;
    AgentHarnessSetup *m_harnessSetup = nullptr;
    MCPManager *m_mcpManager = nullptr;
    AgentsManager *m_agentsManager = nullptr;
    std::unique_ptr<ChangelogManager> m_changelogManager;
    std::unique_ptr<PropertyPickerState> m_propertyPickerState;
    bool m_quitPrepared = false;
};

} // namespace Vostrel
