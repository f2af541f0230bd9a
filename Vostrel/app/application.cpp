#include "Vostrel/app/application.h"

#include "NoteEditor/blockviews/blockviewservices.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/app/globalconstants.h"
#include "Vostrel/app/urldispatcher.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/filesmanager.h"
#include "Vostrel/services/keyboardeventmonitor.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/services/notificationmanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/datanotestorage.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/appearancesettings.h"
#include "Vostrel/values/portalappearance.h"
#include "Vostrel/ui/presentation/propertypickerstate.h"
#include "Vostrel/voice/transcribemanager.h"
#include "Vostrel/agents/agentharnesssetup.h"
#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/agents/vostrelgateway.h"
#include "Vostrel/agents/vostreltoolbox.h"
#include "localruntime/runtimehost.h"
#include "localruntime/streamprocess.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/calendarstore.h"
#include "platform/database.h"
#include "platform/networkmonitor.h"
#include "platform/secretstore.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>

namespace Vostrel {

Application::Application(QObject *parent) : QObject(parent)
{
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Application::prepareForQuit);
}

Application::~Application()
{
    prepareForQuit();
    BatchSaveManager::shared().setDatabase(nullptr);
}

std::expected<void, StartupError> Application::start(const QString &databasePath)
{
    // Without a valid backend address nothing can sync; refuse to start with a message the
    // user can act on instead of failing later inside a request.
    if (const auto &backend = configuredBackendProjectURL(); !backend)
        return std::unexpected(StartupError{
            tr("The backend address in the setting \"%1\" is not valid: %2")
                .arg(QString::fromUtf16(backendProjectURLSettingKey), backend.error().message)});

    const QString folder = QFileInfo(databasePath).absolutePath();
    if (!QDir().mkpath(folder))
        return std::unexpected(StartupError{
            tr("Vostrel cannot create its data folder %1. Check that you may write there.").arg(folder)});

    auto database = Platform::SyncDatabase::open(makeLocalSchema(), databasePath);
    if (!database)
        return std::unexpected(StartupError{
            tr("Vostrel cannot open its local store %1: %2").arg(databasePath, database.error().message)});
    m_syncDatabase = std::move(*database);
    BatchSaveManager::shared().setDatabase(&m_syncDatabase->database());

    // Without a public key the client stays unconfigured: everything works locally and the
    // upload queue waits.
    m_backendClient = std::make_unique<Platform::BackendClient>(
        *configuredBackendProjectURL(),
        Platform::Settings::standard()
            .value(QString::fromUtf16(Platform::BackendClient::publicKeySettingKey))
            .toString());

    // Events live in a store of their own; without it the app still runs, only calendar
    // changes are refused.
    if (auto calendar = Platform::CalendarStore::open(folder + u"/calendar.sqlite"))
        m_calendarStore = std::move(*calendar);
    else
        qWarning("Vostrel cannot open its calendar store: %s", qPrintable(calendar.error().message));

    // Chart and diagram blocks of notes draw through the block-view services.
    NoteEditor::installBlockViewServices();

    wireManagers();

    // The user's own appearance choice first, then the desktop's light/dark and accent.
    (new AppearanceSettings(Platform::Settings::standard(), Appearance::shared(), this))->start();
    (new PortalAppearance(Appearance::shared(), this))->start();
    return {};
}

void Application::wireManagers()
{
    m_undoManager = std::make_unique<Platform::UndoManager>();
    m_userManager = std::make_unique<UserManager>();
    m_workspaceManager = std::make_unique<WorkspaceManager>();
    m_focusManager = std::make_unique<FocusManager>();
    m_featureManager = std::make_unique<FeatureManager>();
    m_toastManager = std::make_unique<ToastManager>();
    m_changelogManager = std::make_unique<ChangelogManager>(Platform::Settings::standard());
    m_propertyPickerState = std::make_unique<PropertyPickerState>();
    m_dataManager = std::make_unique<DataManager>();

    m_dataManager->setUndoManager(m_undoManager.get());
    m_dataManager->setUserManager(m_userManager.get());
    m_dataManager->setWorkspaceManager(m_workspaceManager.get());
    m_dataManager->setFocusManager(m_focusManager.get());
    m_dataManager->setFeatureManager(m_featureManager.get());
    m_focusManager->setDataManager(m_dataManager.get());
    m_focusManager->setFeatureManager(m_featureManager.get());
    // A session left running while time tracking is off ends now; switching it off ends one.
    m_focusManager->observeTimeTracking();
    m_dataManager->setToastManager(m_toastManager.get());
    // Backend functions (task parsing among them) go through the signed-in account's client.
    m_userManager->setBackendClient(m_backendClient.get());
    // Attachments are staged for the signed-in account of the same client.
    FilesManager::shared().setBackendClient(m_backendClient.get());
    m_backendClient->setAppVersion(QCoreApplication::applicationVersion());
    m_userManager->setDataManager(m_dataManager.get());
    m_userManager->setWorkspaceManager(m_workspaceManager.get());
    m_userManager->setToastManager(m_toastManager.get());
    m_workspaceManager->setUserManager(m_userManager.get());
    NotificationManager::shared().setUserManager(m_userManager.get());
    m_workspaceManager->setDataManager(m_dataManager.get());
    // The outside MCP agents, before the agents hub.
    m_mcpManager = new MCPManager(this);
    m_mcpManager->setUserManager(m_userManager.get());
    m_mcpManager->setDataManager(m_dataManager.get());
    m_mcpManager->setToastManager(m_toastManager.get());
    // Outside agents' unfinished work is retired once it has gone quiet.
    m_mcpManager->scheduleStaleCheck();
    // The agents hub lives as long as the application and reaches the store weakly.
    auto *agents = new AgentsManager(this);
    m_agentsManager = agents;
    agents->setDataManager(m_dataManager.get());
    agents->setUserManager(m_userManager.get());
    m_dataManager->setAgentsManager(agents);
    // The local runtime host lives as long as the application; it starts no child and no server
    // until a local agent needs one.
    LocalRuntime::ignoreBrokenPipes();
    m_runtimeHost = new LocalRuntime::RuntimeHost(Platform::ApplicationPaths::dataFolder() + QStringLiteral("/Vostrel"),
                                                  std::make_shared<VostrelGateway>(agents),
                                                  std::make_shared<VostrelToolbox>(agents), this);
    m_harnessSetup = new AgentHarnessSetup(m_runtimeHost, this);
    m_harnessSetup->refresh();
    m_dataManager->setCalendarStore(m_calendarStore.get());
    // Agent-made note changes and the editor reach the notes through this one store.
    m_noteStorage = std::make_unique<DataNoteStorage>(*m_dataManager);
    m_noteStore = std::make_unique<NoteEditor::NoteStore>(*m_noteStorage);
    m_dataManager->setNoteStore(m_noteStore.get());
    m_dataManager->syncManager()->setDatabase(m_syncDatabase.get());
    m_dataManager->syncManager()->setBackendClient(m_backendClient.get());

    m_navigationManager = std::make_unique<NavigationManager>(Platform::Settings::standard());
    m_taskManager = std::make_unique<TaskManager>(Platform::Settings::standard());
    m_navigationManager->setTaskManager(m_taskManager.get());
    m_navigationManager->setDataManager(m_dataManager.get());
    m_navigationManager->setFeatureManager(m_featureManager.get());
    m_taskManager->setDataManager(m_dataManager.get());
    m_taskManager->setNavigationManager(m_navigationManager.get());
    m_taskManager->setFeatureManager(m_featureManager.get());
    m_calendarManager = std::make_unique<CalendarManager>(Platform::Settings::standard());
    m_calendarManager->setDataManager(m_dataManager.get());
    m_calendarManager->setFeatureManager(m_featureManager.get());
    m_dataManager->onCalendarStoreChanged = [calendar = QPointer<CalendarManager>(m_calendarManager.get())] {
        if (calendar)
            calendar->reloadEvents();
    };
    m_analyticsManager = std::make_unique<AnalyticsManager>(Platform::Settings::standard());
    m_analyticsManager->setDataManager(m_dataManager.get());
    m_transcribeManager = std::make_unique<TranscribeManager>();
    m_notesManager = std::make_unique<NotesManager>();
    m_notesManager->setDataManager(m_dataManager.get());
    m_notesManager->setNavigationManager(m_navigationManager.get());
    m_navigationManager->setNotesManager(m_notesManager.get());
    m_navigationManager->setCalendarManager(m_calendarManager.get());
    m_navigationManager->setAnalyticsManager(m_analyticsManager.get());

    // Links other modules do not take are pages and records.
    m_urlDispatcher = std::make_unique<UrlDispatcher>();
    // Sign-in returns (the e-mailed link, the web sign-in) are the account's; other links
    // that no module takes are pages and records.
    m_urlDispatcher->setFallback([users = QPointer<UserManager>(m_userManager.get()), mcp = QPointer<MCPManager>(m_mcpManager),
                                  navigation = QPointer<NavigationManager>(m_navigationManager.get())](const QUrl &url) {
        if (users && users->handleAuthCallback(url))
            return;
        if (mcp && mcp->handleOpenURL(url))
            return;
        if (navigation)
            navigation->openURL(url);
    });

    connect(m_userManager.get(), &UserManager::authUserChanged, m_dataManager.get(), [this] {
        const std::optional<AuthUser> user = m_userManager->authUser();
        const std::optional<QString> userId = user ? std::optional<QString>(user->id.toLower()) : std::nullopt;
        m_dataManager->handleAuthChange(user ? std::optional<QString>(user->id) : std::nullopt);
        m_navigationManager->resetAfterSignOut(userId);
        m_taskManager->resetAfterSignOut(userId);
        // Outside agents of the signed-in user; none once signed out.
        if (user)
            m_mcpManager->refreshConnections();
        else
            m_mcpManager->setConnections({});
    });
    // Agents registered meanwhile show up when the application comes back to the front.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, m_mcpManager, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_userManager->authUser())
                m_mcpManager->refreshConnections();
        });
    }
    // Each loaded workspace shows its own stored tabs.
    connect(m_dataManager.get(), &DataManager::isWorkspaceCacheLoadedChanged, m_navigationManager.get(), [this] {
        if (m_dataManager->isWorkspaceCacheLoaded()) {
            m_navigationManager->restoreTabState();
            m_navigationManager->replaceUnavailablePages();
        }
    });
    // The tabs of the last session show at once, before any workspace has loaded.
    m_navigationManager->restoreTabState();
    m_navigationManager->keepPagesAvailable();

    // Without a Secret Service the session lasts for this run only; say so once.
    connect(&Platform::SecretStore::shared(), &Platform::SecretStore::persistenceUnavailable,
            m_toastManager.get(), [toasts = m_toastManager.get()] {
                toasts->setToast(ToastType::failure(
                    tr("Sign-in is kept until you quit"),
                    tr("No secret store is running, so Vostrel cannot remember your sign-in.")));
            });
    // Without a stored session nothing will load: the window opens on the local store as it is.
    // The keyring is asked only when a backend is configured; the device id is read when a
    // session signs in, so a first local start never brings up a keyring prompt.
    m_userManager->restoreSession([data = QPointer<DataManager>(m_dataManager.get())](bool signedIn) {
        if (data && !signedIn)
            data->markNothingToLoad();
    });
    Platform::NetworkMonitor::shared().start();
    KeyboardEventMonitor::install();
}

Platform::Database *Application::database() const
{
    return m_syncDatabase ? &m_syncDatabase->database() : nullptr;
}

void Application::prepareForQuit()
{
    if (m_quitPrepared || !m_dataManager)
        return;
    m_quitPrepared = true;
    m_dataManager->prepareForQuit();
    if (m_syncDatabase)
        m_syncDatabase->database().waitForIdle();
}

} // namespace Vostrel
