#include "localruntime/harnessstatus.h"

#include "localruntime/runtimehost.h"

namespace LocalRuntime {

std::optional<Version> parseVersion(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    Version version;
    for (const QString &part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        qint64 value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const int digit = c.unicode() - u'0';
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                return std::nullopt;
            value = value * 10 + digit;
        }
        version.append(value);
    }
    return version;
}

bool isOlder(const Version &first, const Version &second)
{
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end());
}

std::optional<QString> firstNonEmpty(const QList<std::optional<QString>> &texts)
{
    for (const auto &text : texts) {
        if (!text)
            continue;
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return std::nullopt;
}

QString planLabel(const QString &raw, AgentRuntime::RuntimeHarness harness)
{
    QString label;
    if (raw == QStringLiteral("prolite")) {
        label = QStringLiteral("Pro Lite");
    } else {
        QString spaced = raw;
        spaced.replace(u'_', u' ');
        bool wordStart = true;
        for (const QChar c : spaced) {
            label.append(wordStart ? c.toUpper() : c.toLower());
            wordStart = c.isSpace();
        }
    }
    const std::optional<QString> program = RuntimeHost::programName(harness);
    QString prefix;
    if (program == QStringLiteral("claude"))
        prefix = QStringLiteral("Claude ");
    else if (program == QStringLiteral("codex"))
        prefix = QStringLiteral("ChatGPT ");
    else
        prefix = harnessDisplayName(harness) + u' ';
    return prefix + label;
}

QString harnessDisplayName(AgentRuntime::RuntimeHarness harness)
{
    const std::optional<QString> program = RuntimeHost::programName(harness);
    if (program == QStringLiteral("claude"))
        return QStringLiteral("Claude Code");
    if (program == QStringLiteral("codex"))
        return QStringLiteral("Codex");
    if (program == QStringLiteral("cursor-agent"))
        return QStringLiteral("Cursor");
    return QStringLiteral("Vostrel");
}

} // namespace LocalRuntime
