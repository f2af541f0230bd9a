#include "runtime/runtimeharness.h"

namespace AgentRuntime {

const QList<RuntimeHarness> &allRuntimeHarnesses()
{
    static const QList<RuntimeHarness> all{RuntimeHarness::vostrel, RuntimeHarness::claudeCode,
                                           RuntimeHarness::codex, RuntimeHarness::cursor};
    return all;
}

QString rawValue(RuntimeHarness harness)
{
    switch (harness) {
    case RuntimeHarness::vostrel: return QStringLiteral("vostrel");
    case RuntimeHarness::claudeCode: return QStringLiteral("claudeCode");
    case RuntimeHarness::codex: return QStringLiteral("codex");
    case RuntimeHarness::cursor: return QStringLiteral("cursor");
    }
    return {};
}

QString displayName(RuntimeHarness harness)
{
    switch (harness) {
    case RuntimeHarness::vostrel: return QStringLiteral("Vostrel");
    case RuntimeHarness::claudeCode: return QStringLiteral("Claude Code");
    case RuntimeHarness::codex: return QStringLiteral("Codex");
    case RuntimeHarness::cursor: return QStringLiteral("Cursor");
    }
    return {};
}

std::optional<RuntimeHarness> runtimeHarnessFromRaw(const QString &raw)
{
    for (RuntimeHarness harness : allRuntimeHarnesses()) {
        if (rawValue(harness) == raw)
            return harness;
    }
    return std::nullopt;
}

} // namespace AgentRuntime
