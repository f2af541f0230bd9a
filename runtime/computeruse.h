#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace AgentRuntime {

// The installed computer-use tool and its fixed description as an MCP server.
struct ComputerUse
{
    QUrl executable;

    static QString serverName();                       // "open_computer_use"
    static QMap<QString, QString> serverEnvironment(); // the proxy switch
    static QString instructions();                     // appended to the session's system prompt
    static QString turnEndedNotificationName();

    // {"type": "stdio", "command": path, "args": ["mcp"], "env": serverEnvironment}
    QJsonObject mcpServerEntry() const;

    bool operator==(const ComputerUse &) const = default;
};

} // namespace AgentRuntime
