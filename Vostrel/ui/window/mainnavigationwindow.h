#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

namespace Vostrel {

class Application;
class MainNavigationView;

// The application's main window: native decorations around the navigation view, its keyboard
// commands, a minimum size that follows the tabs and the screen, and the tabs saved when it
// closes.
class MainNavigationWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainNavigationWindow(Application &application, QWidget *parent = nullptr);

    MainNavigationView *navigationView() const { return m_view; }
    void updateMinimumSize();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addCommands();
    void confirmListChanges();

    Application &m_application;
    MainNavigationView *m_view;
};

} // namespace Vostrel
