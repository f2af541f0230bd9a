#include "Vostrel/ui/window/mainnavigationwindow.h"

#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/ui/design/theme.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>

#include <cmath>

namespace Vostrel {

MainNavigationWindow::MainNavigationWindow(Application &application, QWidget *parent)
    : QMainWindow(parent), m_application(application)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Vostrel"));
    m_view = new MainNavigationView(application, this);
    setCentralWidget(m_view);
    connect(m_view, &MainNavigationView::minimumWidthChanged, this, &MainNavigationWindow::updateMinimumSize);
    addCommands();
    resize(1280, 800);
    updateMinimumSize();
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
    add(tr("New Tab"), QKeySequence(QKeySequence::AddTab), [navigation] {
        const auto page = navigation->currentPage();
        navigation->openInNewTab(page ? *page : navigation->lastTaskPage(),
                                 NavigationManager::NewTabPlacement::afterSelected);
    });
    add(tr("Close Tab"), QKeySequence(QKeySequence::Close), [navigation] {
        if (navigation->canCloseFocusedPane() && navigation->focusedPane())
            navigation->closePane(navigation->focusedPane()->id);
        else if (navigation->selectedTab() && navigation->tabs().size() > 1)
            navigation->closeTab(navigation->selectedTab());
    });
    add(tr("Split View"), QKeySequence(Qt::CTRL | Qt::Key_Backslash), [navigation] {
        if (NavigationTab *tab = navigation->selectedTab()) {
            if (navigation->isSplit())
                navigation->closeSplitView();
            else
                navigation->openTabInSplitView(tab);
        }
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
    add(tr("New Item"), QKeySequence(QKeySequence::New), [navigation] { navigation->createItemForCurrentPage(); });
}

void MainNavigationWindow::closeEvent(QCloseEvent *event)
{
    if (NavigationManager *navigation = m_application.navigationManager())
        navigation->saveTabState();
    QMainWindow::closeEvent(event);
}

} // namespace Vostrel
