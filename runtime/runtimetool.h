#pragma once

#include <QtCore/QString>

namespace AgentRuntime {

// One of the application's tools as harnesses see it.
struct RuntimeTool
{
    QString name;
    QString description;
    QString inputSchema; // JSON Schema text
    bool operator==(const RuntimeTool &) const = default;
};

struct RuntimeToolResult
{
    QString text;
    bool endsTurn = false;
    bool operator==(const RuntimeToolResult &) const = default;
};

} // namespace AgentRuntime
