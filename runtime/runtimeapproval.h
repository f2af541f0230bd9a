#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <functional>
#include <optional>

namespace AgentRuntime {

// A harness asking permission. Each approval gets a fresh id; `reply` is called on the main
// thread with the user's answer (true allows).
class RuntimeApproval
{
public:
    using Reply = std::function<void(bool allowed)>;

    RuntimeApproval(std::optional<QString> itemId, QString title, Reply reply);

    QUuid id() const { return m_id; }
    const std::optional<QString> &itemId() const { return m_itemId; }
    const QString &title() const { return m_title; }
    void reply(bool allowed) const;

private:
    QUuid m_id;
    std::optional<QString> m_itemId;
    QString m_title;
    Reply m_reply;
};

} // namespace AgentRuntime
