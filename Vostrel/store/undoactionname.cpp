#include "Vostrel/store/undoactionname.h"

#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>

namespace Vostrel {

void setUndoActionName(const std::optional<QString> &name, Platform::UndoManager *manager)
{
    if (!manager)
        return;
    if (!name) {
        manager->setActionName(QString());
        return;
    }
    const QByteArray source = name->toUtf8();
    manager->setActionName(QCoreApplication::translate("UndoActionName", source.constData()));
}

} // namespace Vostrel
