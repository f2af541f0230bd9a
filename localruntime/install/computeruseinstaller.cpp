#include "localruntime/install/computeruseinstaller.h"

#include <QtCore/QDir>

namespace LocalRuntime {

ComputerUseInstaller::ComputerUseInstaller(QString root, QString version, QObject *parent)
    : QObject(parent)
    , m_root(QDir::cleanPath(root))
    , m_version(std::move(version))
{
}

QString ComputerUseInstaller::unavailableText()
{
    return QStringLiteral("Vostrel's computer tools are unavailable on this computer.");
}

QCoro::Task<std::expected<QString, Failure>> ComputerUseInstaller::computerUse()
{
    co_return std::unexpected(Failure::message(unavailableText()));
}

} // namespace LocalRuntime
