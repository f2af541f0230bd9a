#pragma once

#include "localruntime/failure.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>

namespace LocalRuntime {

// The computer-use tool: a desktop application bundle with a signed executable that exists only
// for macOS. Here it is never downloaded; asking for it answers that it is unavailable, so a turn
// runs without it.
class ComputerUseInstaller : public QObject
{
    Q_OBJECT

public:
    ComputerUseInstaller(QString root, QString version, QObject *parent = nullptr);

    const QString &root() const { return m_root; }
    const QString &version() const { return m_version; }

    static QString unavailableText();
    // The path of the tool's executable; on this system always the unavailable failure.
    QCoro::Task<std::expected<QString, Failure>> computerUse();

private:
    QString m_root;
    QString m_version;
};

} // namespace LocalRuntime
