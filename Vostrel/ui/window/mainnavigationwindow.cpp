#include "Vostrel/ui/window/mainnavigationwindow.h"

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/app/application.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/modalalertsmodifier.h"
#include "Vostrel/ui/presentation/modalpresenters.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/windowframe.h"
#include "Vostrel/ui/window/windowrules.h"
#include "platform/settings.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtGui/QScreen>

#include <cmath>

namespace Vostrel {

MainNavigationWindow::MainNavigationWindow(Application &application, QWidget *parent)
    : QMainWindow(parent), m_application(application)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Vostrel"));
    installModalHost();
    m_view = new MainNavigationView(application, this);
    setCentralWidget(m_view);
    connect(m_view, &MainNavigationView::minimumWidthChanged, this, &MainNavigationWindow::updateMinimumSize);
    addCommands();

    // The app-wide confirmation alerts, over the window's content.
    new ModalAlertsModifier(m_view, application.taskManager(), application.calendarManager(),
                            application.dataManager() ? application.dataManager()->agentsManager() : nullptr,
                            application.dataManager(), application.mcpManager());

    qApp->installEventFilter(this);
    resize(1280, 800);
    updateMinimumSize();
    restoreFrame();
    // A termination signal quits without closing the window; its place is kept either way.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainNavigationWindow::saveFrame);
}

QList<QRect> MainNavigationWindow::availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

void MainNavigationWindow::restoreFrame()
{
    const std::optional<WindowFrame> frame = WindowFrame::stored(Platform::Settings::standard());
    if (!frame)
        return;
    // A screen that has gone since does not take the window with it.
    setGeometry(WindowFrame::placedOnScreens(frame->geometry, availableScreenAreas(), minimumSize()));
    if (frame->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainNavigationWindow::saveFrame()
{
    WindowFrame frame;
    frame.maximized = isMaximized();
    // The place it goes back to when it is no longer maximised.
    frame.geometry = frame.maximized ? normalGeometry() : geometry();
    if (frame.geometry.isEmpty())
        return;
    frame.store(Platform::Settings::standard());
}

void MainNavigationWindow::updateMinimumSize()
{
    const QScreen *screen = this->screen();
    const std::optional<double> available =
        screen ? std::optional<double>(screen->availableGeometry().height()) : std::nullopt;
    setMinimumSize(int(std::ceil(m_view->minimumContentWidth())),
                   int(WindowRules::minimumWindowHeight(available)));
}

void MainNavigationWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    updateMinimumSize();
}

void MainNavigationWindow::addCommands()
{
    NavigationManager *navigation = m_application.navigationManager();
    const auto add = [this](const QString &name, const QKeySequence &keys, auto &&run) {
        auto *action = new QAction(name, this);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
        return action;
    };
    if (!navigation)
        return;
    add(tr("Toggle Sidebar"), QKeySequence(Qt::CTRL | Qt::Key_S), [navigation] { navigation->toggleSidebar(); });
    add(tr("New Tab"), QKeySequence(Qt::CTRL | Qt::Key_T), [navigation] {
        const auto page = navigation->currentPage();
        navigation->openInNewTab(page ? *page : navigation->lastTaskPage(),
                                 NavigationManager::NewTabPlacement::afterSelected);
    });
    add(tr("Close Tab"), QKeySequence(Qt::CTRL | Qt::Key_W), [navigation] {
        if (navigation->canCloseFocusedPane() && navigation->focusedPane())
            navigation->closePane(navigation->focusedPane()->id);
        else if (navigation->selectedTab() && navigation->tabs().size() > 1)
            navigation->closeTab(navigation->selectedTab());
    });
    add(tr("Split View"), QKeySequence(Qt::CTRL | Qt::Key_Backslash), [navigation] {
        // Splits the selected tab with its own page beside it, or joins a split back.
        NavigationTab *tab = navigation->selectedTab();
        const auto focused = navigation->focusedPane();
        if (!tab || !focused)
            return;
        if (navigation->isSplit())
            navigation->closeSplitView();
        else
            navigation->addSplitPane(TabPane::make(focused->page), tab, true);
    });
    add(tr("Next Tab"), QKeySequence(Qt::CTRL | Qt::Key_Tab), [navigation] {
        const qsizetype at = navigation->tabs().indexOf(navigation->selectedTab());
        if (!navigation->tabs().isEmpty())
            navigation->selectTab(navigation->tabs().at((at + 1) % navigation->tabs().size()));
    });
    add(tr("Previous Tab"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [navigation] {
        const qsizetype at = navigation->tabs().indexOf(navigation->selectedTab());
        const qsizetype n = navigation->tabs().size();
        if (n > 0)
            navigation->selectTab(navigation->tabs().at((at - 1 + n) % n));
    });
    add(tr("Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [navigation] { navigation->goBack(); });
    add(tr("Forward"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [navigation] { navigation->goForward(); });
    add(tr("New Item"), QKeySequence(Qt::CTRL | Qt::Key_N), [navigation] { navigation->createItemForCurrentPage(); });
}

void MainNavigationWindow::installModalHost()
{
    // The managers every page and every hosted sheet reads from the window.
    const QList<std::pair<const char *, QObject *>> managers{
        {"DataManager", m_application.dataManager()},
        {"NavigationManager", m_application.navigationManager()},
        {"TaskManager", m_application.taskManager()},
        {"AnalyticsManager", m_application.analyticsManager()},
        {"MCPManager", m_application.mcpManager()},
        {"AgentsManager", m_application.agentsManager()},
        {"FeatureManager", m_application.dataManager() ? m_application.dataManager()->featureManager() : nullptr},
        {"CalendarManager", m_application.calendarManager()},
        {"UserManager", m_application.userManager()},
        {"WorkspaceManager", m_application.workspaceManager()},
        {"ChangelogManager", m_application.changelogManager()},
        {"ToastManager", m_application.toastManager()},
        {"NotesManager", m_application.notesManager()},
    };
    for (const auto &[name, manager] : managers)
        Environment::setManager(this, name, manager);
    m_modals = new ModalPresenters(this, {m_application.taskManager(), m_application.workspaceManager(),
                                          m_application.navigationManager(), m_application.changelogManager(),
                                          m_application.agentsManager(), m_application.analyticsManager(),
                                          m_application.propertyPickerState()});
}

bool MainNavigationWindow::isSpaceShortcutEnabled() const
{
    DataManager *data = m_application.dataManager();
    TaskManager *tasks = m_application.taskManager();
    NavigationManager *navigation = m_application.navigationManager();
    if (!data || !tasks || !navigation)
        return false;
    if (!data->hasCompletedFirstLoad())
        return false;
    if (tasks->taskModalMode() || tasks->listModalMode() || navigation->presentedSheet())
        return false;
    if (m_modals && m_modals->isAnySheetOpen())
        return false;
    if (const auto pane = navigation->focusedPane()) {
        const NavigationPage &page = pane->page;
        if (page.kind() == NavigationPage::Kind::note)
            return false;
        if (page.isItems() && page.collection() && page.collection()->kind() == ItemCollection::Kind::notes)
            return false;
    }
    return true;
}

bool MainNavigationWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Acts once per key press, as this window receives it.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || watched != static_cast<QObject *>(windowHandle()))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Space || key->isAutoRepeat()
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Text fields and other editors keep their spaces.
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused->inherits("QLineEdit") || focused->inherits("QTextEdit")
                    || focused->inherits("QPlainTextEdit") || focused->inherits("QAbstractSpinBox")))
        return false;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() || !isSpaceShortcutEnabled())
        return false;
    if (NavigationManager *navigation = m_application.navigationManager())
        navigation->createItemForCurrentPage();
    return true;
}

void MainNavigationWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    if (NavigationManager *navigation = m_application.navigationManager())
        navigation->saveTabState();
    QMainWindow::closeEvent(event);
}

} // namespace Vostrel
