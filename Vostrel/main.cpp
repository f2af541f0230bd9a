#include "Vostrel/app/application.h"
#include "Vostrel/app/urldispatcher.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/ui/design/appstyle.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "platform/applicationpaths.h"
#include "platform/singleinstance.h"

#include <QtCore/QSocketNotifier>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop normally, so quitting runs the same clean-up
// (pending saves, child processes) as closing the window. The notifier also reports each
// signal to whatever runs before the main loop.
QSocketNotifier *quitOnTerminationSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return nullptr;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return notifier;
}

bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "vostrel: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it offscreen with QT_QPA_PLATFORM=offscreen, or under Xvfb with xvfb-run.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vostrel"));
    QApplication::setOrganizationName(QStringLiteral("Vostrel"));
    Vostrel::AppStyle::install(app);
    const QStringList arguments = app.arguments().mid(1);

    // A second start (a link opened from the desktop) hands its links to the running one.
    Platform::SingleInstance instance(Platform::ApplicationPaths::dataFolder());
    if (auto running = instance.claim(); !running) {
        std::fprintf(stderr, "vostrel: links from later starts cannot reach this one: %s\n",
                     qPrintable(running.error().message));
    } else if (*running) {
        if (auto handed = instance.handOff(arguments); !handed) {
            std::fprintf(stderr, "vostrel: cannot reach the running Vostrel: %s\n",
                         qPrintable(handed.error().message));
            return 1;
        }
        return 0;
    }
    QSocketNotifier *terminationSignals = quitOnTerminationSignals(app);

    Vostrel::Application application;
    if (auto started = application.start(Platform::ApplicationPaths::localDatabasePath()); !started) {
        std::fprintf(stderr, "vostrel: %s\n", qPrintable(started.error().message));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Vostrel"), started.error().message,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText); // the message quotes the setting as written
        // Quitting is ignored until the main loop runs; a termination signal closes the
        // dialog instead.
        if (terminationSignals)
            QObject::connect(terminationSignals, &QSocketNotifier::activated, &box, &QDialog::reject);
        box.exec();
        return 1;
    }

    Vostrel::MainNavigationWindow window(application);
    window.show();
    // A termination signal quits without closing the window; the tabs are kept either way.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, application.navigationManager(),
                     &Vostrel::NavigationManager::saveTabState);
    Vostrel::UrlDispatcher &links = *application.urlDispatcher();
    QObject::connect(&links, &Vostrel::UrlDispatcher::aboutToOpen, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    QObject::connect(&instance, &Platform::SingleInstance::argumentsReceived, &links,
                     &Vostrel::UrlDispatcher::openArguments);
    links.openArguments(arguments);
    return app.exec();
}
