#include "Vostrel/ui/mainwindow.h"

namespace Vostrel {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vostrel"));
    resize(1100, 720);
}

} // namespace Vostrel
