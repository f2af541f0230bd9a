#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// Who did a stretch of agent work or wrote a comment: the display name, the id of the
// user's own agent, or the client application of an outside agent.
class TaskAgentIdentity
{
public:
    TaskAgentIdentity() = default;
    explicit TaskAgentIdentity(QString name, std::optional<QString> agentId = std::nullopt,
                               std::optional<QString> app = std::nullopt)
        : m_name(std::move(name)), m_agentId(std::move(agentId)), m_app(std::move(app))
    {
    }

    QString name() const { return m_name; }
    std::optional<QString> agentId() const { return m_agentId; }
    std::optional<QString> app() const { return m_app; }

    // {"name"} required, {"agentId", "app"} left out when absent.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<TaskAgentIdentity, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder);

    bool operator==(const TaskAgentIdentity &) const = default;

private:
    QString m_name;
    std::optional<QString> m_agentId;
    std::optional<QString> m_app;
};

size_t qHash(const TaskAgentIdentity &identity, size_t seed = 0) noexcept;

} // namespace Vostrel
