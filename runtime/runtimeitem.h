#pragma once

#include <QtCore/QString>

#include <optional>

namespace AgentRuntime {

// One unit of work inside a turn.
struct RuntimeItem
{
    enum class Kind { message, reasoning, read, edit, list, search, plan, command, webSearch, webFetch, tool, subagent, image, status };

    QString id;
    Kind kind = Kind::message;
    std::optional<QString> subject;
    std::optional<QString> text;
    std::optional<QString> server;
    std::optional<QString> output;
    std::optional<qint64> exitCode;
    bool isSubagent = false;
    std::optional<QString> parentId;

    // Work items are read through image; messages, reasoning and status are not work.
    static bool isWork(Kind kind);
    bool isWork() const { return isWork(kind); }

    bool operator==(const RuntimeItem &) const = default;
};

} // namespace AgentRuntime
