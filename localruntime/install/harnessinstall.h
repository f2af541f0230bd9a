#pragma once

#include "localruntime/harnessstatus.h"
#include "localruntime/processreaper.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace AgentRuntime {
enum class RuntimeHarness;
}

namespace LocalRuntime {

struct VendorHosts;

// Where each command-line agent's own install script lives and how it is run. The application's
// own harness has none of these.
std::optional<QUrl> installScriptURL(AgentRuntime::RuntimeHarness harness, const VendorHosts &hosts);
std::optional<QUrl> latestReleaseURL(AgentRuntime::RuntimeHarness harness, const VendorHosts &hosts);
// The host the script must come from once redirects are followed.
std::optional<QString> installScriptHost(AgentRuntime::RuntimeHarness harness, const VendorHosts &hosts);
QString installerShell(AgentRuntime::RuntimeHarness harness);
Environment installerEnvironment(AgentRuntime::RuntimeHarness harness);
QStringList installerArguments(AgentRuntime::RuntimeHarness harness, const std::optional<QString> &version);
// "Claude Code", "Codex", else "Cursor": the name in the download and install failures.
QString installerName(AgentRuntime::RuntimeHarness harness);

// The newest version in a latest-release answer: plain text for Claude Code, a published
// "rust-v" release object for Codex; none for anything else.
std::optional<Version> latestReleaseVersion(const QByteArray &body, AgentRuntime::RuntimeHarness harness);
// Whether the program (after resolving links) lives in the vendor's own versions folder.
bool isSelfManagedInstall(const QString &program, AgentRuntime::RuntimeHarness harness);

// "1.2.3".
QString versionText(const Version &version);

// Whether an install script answer may run: 200, https at the configured host after redirects,
// under 1 MiB, starting with "#!/".
bool isAcceptableInstallScript(int status, const QUrl &finalURL, const QString &expectedHost, const QByteArray &body);
constexpr qint64 maxInstallScriptBytes = 0xFFFFF;

} // namespace LocalRuntime
