#pragma once

#include <QtCore/QString>

namespace AgentRuntime {

// One model a session may use: the identifier a harness is given and the title people see.
struct RuntimeModel
{
    QString id;
    QString title;
    bool operator==(const RuntimeModel &) const = default;
};

} // namespace AgentRuntime
