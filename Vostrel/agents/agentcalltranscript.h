#pragma once

#include "Vostrel/agents/agentmessagerole.h"
#include "platform/jsoncoder.h"

#include <QtCore/QList>

#include <expected>
#include <optional>

namespace Vostrel {

// The spoken exchange of one voice call: {"lines": [{"role", "text"}]}.
struct AgentCallTranscript
{
    struct Line
    {
        AgentMessageRole role = AgentMessageRole::user;
        QString text;
        bool operator==(const Line &) const = default;
        QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
        static std::expected<Line, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                 const Platform::JsonCoder &coder = {});
    };

    QList<Line> lines;

    bool operator==(const AgentCallTranscript &) const = default;

    // Adds a fragment of speech: joined onto the last line when the role is the same, else a
    // new line. An absent or empty text changes nothing.
    void append(const std::optional<QString> &text, AgentMessageRole role);
    // The lines trimmed, without the ones left empty.
    QList<Line> nonEmptyLines() const;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentCallTranscript, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                            const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
