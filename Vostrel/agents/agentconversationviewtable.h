#pragma once

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace Vostrel {

// A table lifted out of a message to be shown on its own.
struct AgentConversationViewTable
{
    QUuid id = QUuid::createUuid();
    QString markdown;
    QSizeF size;

    bool operator==(const AgentConversationViewTable &) const = default;
};

} // namespace Vostrel
