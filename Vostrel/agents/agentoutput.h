#pragma once

#include "Vostrel/records/attachment.h"
#include "platform/date.h"

namespace Vostrel {

// A file an agent produced, with the date of the message that carries it.
struct AgentOutput
{
    Attachment attachment;
    Platform::Date date;

    QUuid id() const { return attachment.id(); }
    bool operator==(const AgentOutput &) const = default;
};

} // namespace Vostrel
