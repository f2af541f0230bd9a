#pragma once

#include <QtWidgets/QMainWindow>

namespace Vostrel {

// The application's main window. Its pages are filled in by the navigation views.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace Vostrel
