#pragma once

#include "localruntime/adapters/adapterhost.h"
#include "localruntime/failure.h"

#include "runtime/computeruse.h"
#include "runtime/runtimeskill.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace LocalRuntime {

// The MCP client configuration naming the agent's endpoint (and the computer-use server when
// given). The token never appears: the header names the VOSTREL_MCP_TOKEN variable.
QByteArray mcpConfigurationJSON(const QString &url, const std::optional<AgentRuntime::ComputerUse> &computerUse);

// Makes the agent's working folder ready for a command-line agent: the instructions as CLAUDE.md
// and AGENTS.md, the MCP configurations for Claude Code and Codex when there is an endpoint, and
// the skills under .agents/skills and .claude/skills.
std::expected<void, Failure> prepareAgentFolder(const QString &directory, const std::optional<AdapterEndpoint> &endpoint,
                                                const QString &instructions, const QList<AgentRuntime::RuntimeSkill> &skills);

} // namespace LocalRuntime
