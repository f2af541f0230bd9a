#include "localruntime/install/harnessinstall.h"

#include "localruntime/install/vendorclient.h"
#include "localruntime/jsonvalue.h"

#include "runtime/runtimeharness.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace LocalRuntime {

using AgentRuntime::RuntimeHarness;

std::optional<QUrl> installScriptURL(RuntimeHarness harness, const VendorHosts &hosts)
{
    switch (harness) {
    case RuntimeHarness::claudeCode:
        return VendorHosts::https(hosts.claudeInstall, QStringLiteral("/install.sh"));
    case RuntimeHarness::codex:
        return VendorHosts::https(hosts.codexWeb, QStringLiteral("/codex/install.sh"));
    case RuntimeHarness::cursor:
        return VendorHosts::https(hosts.cursorWeb, QStringLiteral("/install"));
    case RuntimeHarness::vostrel:
        break;
    }
    return std::nullopt;
}

std::optional<QString> installScriptHost(RuntimeHarness harness, const VendorHosts &hosts)
{
    switch (harness) {
    case RuntimeHarness::claudeCode:
        return hosts.claudeInstall;
    case RuntimeHarness::codex:
        return hosts.codexWeb;
    case RuntimeHarness::cursor:
        return hosts.cursorWeb;
    case RuntimeHarness::vostrel:
        break;
    }
    return std::nullopt;
}

std::optional<QUrl> latestReleaseURL(RuntimeHarness harness, const VendorHosts &hosts)
{
    switch (harness) {
    case RuntimeHarness::claudeCode:
        return VendorHosts::https(hosts.claudeDownloads, QStringLiteral("/claude-code-releases/latest"));
    case RuntimeHarness::codex:
        return VendorHosts::https(hosts.releaseAPI, QStringLiteral("/repos/openai/codex/releases/latest"));
    case RuntimeHarness::cursor:
    case RuntimeHarness::vostrel:
        break;
    }
    return std::nullopt;
}

QString installerShell(RuntimeHarness harness)
{
    return harness == RuntimeHarness::codex ? QStringLiteral("/bin/sh") : QStringLiteral("/bin/bash");
}

Environment installerEnvironment(RuntimeHarness harness)
{
    if (harness != RuntimeHarness::codex)
        return {};
    return {{QStringLiteral("CODEX_NON_INTERACTIVE"), QStringLiteral("1")},
            {QStringLiteral("CODEX_INSTALL_DIR"), QDir::homePath() + QStringLiteral("/.local/bin")}};
}

QStringList installerArguments(RuntimeHarness harness, const std::optional<QString> &version)
{
    if (!version)
        return {};
    if (harness == RuntimeHarness::codex)
        return {QStringLiteral("--release"), *version};
    return {*version};
}

QString installerName(RuntimeHarness harness)
{
    switch (harness) {
    case RuntimeHarness::claudeCode:
        return QStringLiteral("Claude Code");
    case RuntimeHarness::codex:
        return QStringLiteral("Codex");
    default:
        return QStringLiteral("Cursor");
    }
}

std::optional<Version> latestReleaseVersion(const QByteArray &body, RuntimeHarness harness)
{
    if (harness == RuntimeHarness::claudeCode)
        return parseVersion(QString::fromUtf8(body));
    if (harness != RuntimeHarness::codex)
        return std::nullopt;
    const auto release = JSONValue::parse(body);
    if (!release || !release->isObject())
        return std::nullopt;
    if ((*release)[QStringLiteral("draft")].boolean() != std::optional<bool>(false)
        || (*release)[QStringLiteral("prerelease")].boolean() != std::optional<bool>(false))
        return std::nullopt;
    const auto tag = (*release)[QStringLiteral("tag_name")].string();
    if (!tag || !tag->startsWith(QStringLiteral("rust-v")))
        return std::nullopt;
    return parseVersion(tag->mid(6));
}

bool isSelfManagedInstall(const QString &program, RuntimeHarness harness)
{
    QString folder;
    if (harness == RuntimeHarness::claudeCode)
        folder = QStringLiteral(".local/share/claude/versions");
    else if (harness == RuntimeHarness::codex)
        folder = QStringLiteral(".codex/packages/standalone");
    else
        return false;
    const QString resolvedProgram = QFileInfo(program).canonicalFilePath();
    const QString resolvedFolder = QFileInfo(QDir::homePath() + u'/' + folder).canonicalFilePath();
    if (resolvedProgram.isEmpty() || resolvedFolder.isEmpty())
        return false;
    return resolvedProgram.startsWith(resolvedFolder + u'/');
}

QString versionText(const Version &version)
{
    QStringList parts;
    for (qint64 number : version)
        parts.append(QString::number(number));
    return parts.join(u'.');
}

bool isAcceptableInstallScript(int status, const QUrl &finalURL, const QString &expectedHost, const QByteArray &body)
{
    if (status != 200 || !finalURL.isValid() || finalURL.scheme() != QStringLiteral("https"))
        return false;
    QString authority = finalURL.host(QUrl::FullyEncoded);
    if (finalURL.port() != -1)
        authority += u':' + QString::number(finalURL.port());
    if (authority.compare(expectedHost, Qt::CaseInsensitive) != 0)
        return false;
    return body.size() <= maxInstallScriptBytes && body.startsWith("#!/");
}

} // namespace LocalRuntime
