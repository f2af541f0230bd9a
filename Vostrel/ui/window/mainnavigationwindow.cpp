#include "Vostrel/ui/window/mainnavigationwindow.h"

#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/theme.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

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
    confirmListChanges();
    qApp->installEventFilter(this);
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

void MainNavigationWindow::confirmListChanges()
{
    TaskManager *tasks = m_application.taskManager();
    DataManager *data = m_application.dataManager();
    if (!tasks || !data)
        return;
    const auto ask = [this, tasks, data](bool deleting) {
        List *list = deleting ? tasks->listToDelete() : tasks->listToArchive();
        if (!list)
            return;
        const QString title = deleting ? tr("Delete \"%1\"?").arg(list->displayTitle())
                                       : tr("Archive \"%1\"?").arg(list->displayTitle());
        const QString message =
            deleting ? tr("This will permanently delete the list, all nested lists, and all tasks in them. This "
                          "action cannot be undone.")
                     : tr("This hides the list and any nested lists from the sidebar. You can restore it anytime "
                          "from the sidebar settings.");
        auto *box = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::Cancel, this);
        box->setInformativeText(message);
        box->setObjectName(deleting ? QStringLiteral("deleteListAlert") : QStringLiteral("archiveListAlert"));
        // A list's title is shown as written, never as markup.
        box->setTextFormat(Qt::PlainText);
        QPushButton *confirm = box->addButton(deleting ? tr("Delete") : tr("Archive"), QMessageBox::DestructiveRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this,
                [tasks, data, box, confirm, deleting, list = QPointer<List>(list)] {
                    const bool confirmed = box->clickedButton() == confirm;
                    if (deleting)
                        tasks->setListToDelete(nullptr);
                    else
                        tasks->setListToArchive(nullptr);
                    if (!confirmed || !list)
                        return;
                    if (deleting)
                        data->deleteList(*list);
                    else
                        data->archiveList(*list);
                });
        box->open();
    };
    connect(tasks, &TaskManager::listToArchiveChanged, this, [ask] { ask(false); });
    connect(tasks, &TaskManager::listToDeleteChanged, this, [ask] { ask(true); });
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
    if (NavigationManager *navigation = m_application.navigationManager())
        navigation->saveTabState();
    QMainWindow::closeEvent(event);
}

} // namespace Vostrel
