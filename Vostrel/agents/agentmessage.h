#pragma once

#include "Vostrel/agents/agentavatarstate.h"
#include "Vostrel/agents/agentmessagerole.h"
#include "Vostrel/agents/agentquestion.h"
#include "Vostrel/agents/agentturntrigger.h"
#include "Vostrel/records/attachment.h"
#include "platform/date.h"
#include "platform/jsoncoder.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QUuid>
#include <QtCore/QVariantMap>

#include <expected>
#include <optional>

namespace AgentRuntime {
class RuntimeApproval;
struct RuntimeItem;
}

namespace Vostrel {

// One message of an agent conversation: a user's prompt or an agent's reply, built up as an
// ordered list of typed parts while a turn runs. A value; its JSON keys are its field names,
// optional fields are left out when absent.
struct AgentMessage
{
    using Role = AgentMessageRole;
    enum class Status { inProgress, completed, interrupted, failed, pending };

    struct Part
    {
        enum class Kind {
            text, reasoning, read, edit, list, search, plan, command, webSearch, webFetch, tool, agent,
            imageGeneration, appConnection, question, attachment, agentMessage, routine
        };
        enum class Status { inProgress, approvalRequested, completed, failed, denied };

        QString id;
        Kind kind = Kind::text;
        Status status = Status::completed;
        QString text;
        std::optional<QString> input;
        std::optional<QString> output;
        std::optional<qint64> exitCode;
        std::optional<QString> parentId;
        std::optional<AgentQuestion> question;
        std::optional<Attachment> attachment;
        std::optional<QString> toAgentId;
        std::optional<QString> approvalId;

        bool operator==(const Part &) const = default;

        // read, edit, list, search, plan, command, webSearch, webFetch, tool, agent, imageGeneration.
        static bool isWork(Kind kind);
        bool isTopLevel() const { return !parentId; }

        QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
        static std::expected<Part, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                 const Platform::JsonCoder &coder = {});
    };

    QUuid id = QUuid::createUuid();
    Role role = Role::user;
    QList<Part> parts;
    QList<Attachment> attachments;
    Status status = Status::completed;
    std::optional<QString> error;
    std::optional<double> workDuration;
    std::optional<QString> fromAgentId;
    std::optional<QString> replyToAgentId;
    std::optional<QUuid> turnId;
    std::optional<AgentTurnTrigger> trigger;
    std::optional<QString> activity;
    std::optional<QString> deviceId;
    QMap<QString, bool> approvalAnswers;
    Platform::Date createdAt = Platform::Date::now();

    bool operator==(const AgentMessage &) const = default;

    bool isPending() const { return status == Status::pending; }
    // The id as rows carry it: lower case, no braces.
    QString idText() const;

    // The texts of the text and agentMessage parts, joined by a blank line.
    QString text() const;
    // The text parts after the last top-level work part (all of them without one).
    QString finalText() const;
    AgentAvatarState avatarState() const;
    // The parts as stored: while in progress without their outputs.
    QList<Part> storedParts() const;

    // Ends the reply: failed with `error`, else completed; running parts complete.
    void finish(const std::optional<QString> &error);
    // Replaces the body of the first e-mail or draft block whose trimmed body is `oldBody`.
    void replaceDraft(const QString &oldBody, const QString &newBody);
    // Records the user's answer to the question of part `partId`; gives the answer text, or
    // none when there is nothing to answer or it was answered before.
    std::optional<QString> answerQuestion(const QString &partId, const QList<int> &selection,
                                          const std::optional<QString> &customAnswer);
    // The first part waiting on `approvalId` runs on when allowed, else is denied.
    void answerApproval(const QString &approvalId, bool allowed);
    void addAgentMessagePart(const QString &text, const QString &toAgentId);

    // A running turn's events applied to its reply. Parts are found by exact id, the first in
    // order; only `parts` changes.
    // Streamed text: appended to the part `partId`, or a new running part of `kind`.
    void appendDelta(const QString &text, const QString &partId, Part::Kind kind);
    // A work item started, or completed: a completion ends the part failed on a non-zero exit
    // code, else completed, unless the user denied it. Status items change nothing.
    void applyItem(const AgentRuntime::RuntimeItem &item, bool completed);
    // Marks the request's part as waiting (or adds a tool part titled by the request) and
    // gives the key under which the request is kept: its id as upper-case UUID text.
    QString addApproval(const AgentRuntime::RuntimeApproval &approval);
    // The first part still waiting under `key` runs on when approved, else is denied.
    void resolveApproval(const QString &key, bool approved) { answerApproval(key, approved); }
    // Once per application slug.
    void addAppConnectionPart(const QString &slug);

    static Part textPart(const QString &text);

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentMessage, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                     const Platform::JsonCoder &coder = {});
    // One "agent_messages" row. An id that is no UUID refuses the row (it is never replaced
    // by a random one); an unknown role reads as assistant and an unknown status as completed.
    static std::expected<AgentMessage, Platform::RowError> fromRow(const Platform::RowCursor &row);
};

// The part kind that shows a runtime item; none for status items, which are not shown.
std::optional<AgentMessage::Part::Kind> agentMessagePartKind(const AgentRuntime::RuntimeItem &item);

QString toString(AgentMessage::Status status);
std::optional<AgentMessage::Status> agentMessageStatusFromString(QStringView text);
QString toString(AgentMessage::Part::Kind kind);
std::optional<AgentMessage::Part::Kind> agentMessagePartKindFromString(QStringView text);
QString toString(AgentMessage::Part::Status status);
std::optional<AgentMessage::Part::Status> agentMessagePartStatusFromString(QStringView text);

} // namespace Vostrel
