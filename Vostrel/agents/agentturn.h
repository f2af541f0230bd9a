#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace Vostrel {

// A turn of an agent running on this device: its id (the "turnId" of the messages it
// writes), the reply message it is writing and the approval answers that reached it.
struct AgentTurn
{
    QUuid id = QUuid::createUuid();
    std::optional<QString> replyMessageId;
    QJsonObject approvalAnswers;

    bool operator==(const AgentTurn &) const = default;

    // The id as the messages carry it: lower case, without braces.
    QString idText() const { return id.toString(QUuid::WithoutBraces); }
};

} // namespace Vostrel
