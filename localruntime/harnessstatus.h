#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace AgentRuntime {
enum class RuntimeHarness;
}

namespace LocalRuntime {

// The sign-in status of one local harness.
struct HarnessStatus
{
    enum class Kind { signedIn, notInstalled, signedOut };
    Kind kind = Kind::notInstalled;
    std::optional<QString> email;
    std::optional<QString> plan;

    static HarnessStatus signedIn(std::optional<QString> email, std::optional<QString> plan)
    {
        return {Kind::signedIn, std::move(email), std::move(plan)};
    }
    static HarnessStatus notInstalled() { return {Kind::notInstalled, {}, {}}; }
    static HarnessStatus signedOut() { return {Kind::signedOut, {}, {}}; }
    bool operator==(const HarnessStatus &) const = default;
};

// Three non-negative integers: major, minor, patch.
using Version = QList<qint64>;

// "1.2.3" (trimmed); none for anything else: other part counts, empty parts, suffixes, signs,
// non-ASCII digits or a part past the 64-bit range.
std::optional<Version> parseVersion(const QString &text);
bool isOlder(const Version &first, const Version &second);
// The first present text that is not empty once trimmed, trimmed.
std::optional<QString> firstNonEmpty(const QList<std::optional<QString>> &texts);
// "Pro Lite" for "prolite", else the words of the raw name capitalised, after the harness's
// prefix ("Claude ", "ChatGPT ", "Cursor ").
QString planLabel(const QString &raw, AgentRuntime::RuntimeHarness harness);
// "Vostrel", "Claude Code", "Codex", "Cursor".
QString harnessDisplayName(AgentRuntime::RuntimeHarness harness);

} // namespace LocalRuntime
