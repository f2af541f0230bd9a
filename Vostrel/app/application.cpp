#include "Vostrel/app/application.h"

#include "Vostrel/app/globalconstants.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/appearance.h"
#include "Vostrel/ui/appearancesettings.h"
#include "Vostrel/ui/portalappearance.h"
#include "platform/database.h"
#include "platform/settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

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

    auto database = Platform::Database::open(databasePath);
    if (!database)
        return std::unexpected(StartupError{
            tr("Vostrel cannot open its local store %1: %2").arg(databasePath, database.error().message)});
    m_database = std::move(*database);

    BatchSaveManager::shared().setDatabase(m_database.get());
    m_dataManager = std::make_unique<DataManager>();

    // The user's own appearance choice first, then the desktop's light/dark and accent.
    (new AppearanceSettings(Platform::Settings::standard(), Appearance::shared(), this))->start();
    (new PortalAppearance(Appearance::shared(), this))->start();
    return {};
}

void Application::prepareForQuit()
{
    if (m_quitPrepared || !m_dataManager)
        return;
    m_quitPrepared = true;
    m_dataManager->prepareForQuit();
    if (m_database)
        m_database->waitForIdle();
}

} // namespace Vostrel
