#include "runtime/computeruse.h"

#include <QtCore/QJsonArray>

namespace AgentRuntime {

QString ComputerUse::serverName()
{
    return QStringLiteral("open_computer_use");
}

QMap<QString, QString> ComputerUse::serverEnvironment()
{
    return {{QStringLiteral("OPEN_COMPUTER_USE_DISABLE_APP_AGENT_PROXY"), QStringLiteral("1")}};
}

QString ComputerUse::instructions()
{
    return QStringLiteral("Use the ") + serverName()
        + QStringLiteral(
              " MCP tools to control this Mac's apps. They read an app's accessibility state rather than "
              "the screen, so read that state first, act on the element indices it returns, and check the "
              "result afterwards. When a task needs an app or service you have no connection, plugin or "
              "tool for, do it through these tools in that app (or a browser) instead of saying you can't. "
              "If they report missing macOS permissions, tell the user to grant Vostrel Accessibility and "
              "Screen Recording in System Settings \u2192 Privacy & Security and wait for them; never "
              "attempt to grant those permissions yourself.");
}

QString ComputerUse::turnEndedNotificationName()
{
    return QStringLiteral("com.quellmar.opencomputeruse.turn-ended");
}

QJsonObject ComputerUse::mcpServerEntry() const
{
    QJsonObject env;
    const auto environment = serverEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                       {QStringLiteral("command"), executable.toLocalFile()},
                       {QStringLiteral("args"), QJsonArray{QStringLiteral("mcp")}},
                       {QStringLiteral("env"), env}};
}

} // namespace AgentRuntime
