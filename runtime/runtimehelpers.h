#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace AgentRuntime {

// The client version adapters report: the application's version when it has one, else "0.0".
QString runtimeAppVersion();

// The first entry that is present and not empty.
std::optional<QString> firstNonEmpty(const QList<std::optional<QString>> &texts);

// A readable title for an MCP tool name: the last piece after "__", "_" as spaces, each word
// capitalised. None when the name is absent or its last piece is empty.
std::optional<QString> toolTitle(const std::optional<QString> &name);

} // namespace AgentRuntime
