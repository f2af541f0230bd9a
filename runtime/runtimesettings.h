#pragma once

#include "runtime/computeruse.h"
#include "runtime/runtimemodel.h"
#include "runtime/runtimeskill.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace AgentRuntime {

// What one agent session gives its harness. Equal only when all ten fields are, lists in order.
struct RuntimeSettings
{
    QString agentId;
    std::optional<QString> userId;
    std::optional<QString> workspaceId;
    std::optional<QUrl> projectFolder;
    QString systemPrompt;
    QList<RuntimeModel> models;
    int maxSteps = 0;
    std::optional<ComputerUse> computerUse;
    bool asksBeforeActing = false;
    QList<RuntimeSkill> skills;

    bool operator==(const RuntimeSettings &) const = default;
};

} // namespace AgentRuntime
