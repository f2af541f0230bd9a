#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

namespace Vostrel {

class Application;
class MainNavigationView;
class ModalPresenters;

// The application's main window: native decorations around the navigation view, its keyboard
// commands, a minimum size that follows the tabs and the screen, and the tabs and its own size,
// place and maximised state saved when it closes or the application quits.
class MainNavigationWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainNavigationWindow(Application &application, QWidget *parent = nullptr);

    MainNavigationView *navigationView() const { return m_view; }
    // The host of the window's manager-driven sheets.
    ModalPresenters *modalPresenters() const { return m_modals; }
    void updateMinimumSize();
    // Whether a press of the space bar creates a new item now: the data has loaded (or no
    // account is signed in, when nothing reports a first load), no modal or sheet is open and
    // the focused page does not show notes.
    bool isSpaceShortcutEnabled() const;
    // Stores the window's size, place and maximised state for the next start.
    void saveFrame();
    // The available areas of the screens present now.
    static QList<QRect> availableScreenAreas();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addCommands();
    void installModalHost();
    void restoreFrame();

    Application &m_application;
    MainNavigationView *m_view;
    ModalPresenters *m_modals = nullptr;
};

} // namespace Vostrel
