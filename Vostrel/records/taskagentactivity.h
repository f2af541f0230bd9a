#pragma once

#include "Vostrel/records/statuscategory.h"
#include "Vostrel/records/taskactivitystep.h"
#include "Vostrel/records/taskagentidentity.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// A stretch of agent work on a task: who worked, the progress lines oldest first, and how it
// ended (the task's status category when it finished, a failure message when it failed).
class TaskAgentActivity
{
public:
    TaskAgentActivity() = default;
    explicit TaskAgentActivity(TaskAgentIdentity identity, QList<TaskActivityStep> steps = {},
                               std::optional<StatusCategory> statusCategory = std::nullopt,
                               std::optional<QString> failure = std::nullopt);

    TaskAgentIdentity identity() const { return m_identity; }
    QList<TaskActivityStep> steps() const { return m_steps; }
    void setSteps(const QList<TaskActivityStep> &steps) { m_steps = steps; }
    // None while the work runs.
    std::optional<StatusCategory> statusCategory() const { return m_statusCategory; }
    void setStatusCategory(const std::optional<StatusCategory> &category) { m_statusCategory = category; }
    std::optional<QString> failure() const { return m_failure; }
    void setFailure(const std::optional<QString> &failure) { m_failure = failure; }

    // {"identity", "steps"} required (no steps: an empty array), {"statusCategory",
    // "failure"} left out when absent; unknown keys are ignored.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<TaskAgentActivity, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder);

    bool operator==(const TaskAgentActivity &) const = default;

private:
    TaskAgentIdentity m_identity;
    QList<TaskActivityStep> m_steps;
    std::optional<StatusCategory> m_statusCategory;
    std::optional<QString> m_failure;
};

size_t qHash(const TaskAgentActivity &activity, size_t seed = 0) noexcept;

} // namespace Vostrel
